#pragma once
// The exchange group of each side as the options make it (STX and SRX, a fixed text or a counter, an
// ADIF field), the run's serial number, and the groups a run has written.

#include <string>
#include <string_view>

#include "adif/AdifTags.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// What the exchange columns carry from one QSO line to the next during a run.
struct ExchangeState {
  std::string sentText;  // the fixed sent group, or the serial number to send next
  GroupList sent;
  GroupList received;
};

// The fewest digits of a serial number in the format.
inline std::size_t DigitsOf(SerialWidth format) {
  return format == SerialWidth::Three ? 3 : format == SerialWidth::Two ? 2 : 1;
}

// A numeric group (an integer of 0 or more) with "0"s in front up to the format's width.
std::string PadSerial(std::string_view group, SerialWidth format);
// PadSerial for a group shorter than `width`.
std::string_view PadShortSerial(std::string_view group, std::size_t width, std::string& scratch);
// PadSerial as a view: of `group` itself, or of `scratch` holding the padded group.
inline std::string_view PadSerial(std::string_view group, SerialWidth format, std::string& scratch) {
  const std::size_t width = DigitsOf(format);
  return group.size() >= width ? group : PadShortSerial(group, width, scratch);
}

// The serial number after `current`, in decimal: after 2147483647, the last one, kPastLastSerial. Throws
// SerialNumberError when `current` is no number a counter can send (kPastLastSerial among them).
std::string NextSerial(const std::string& current);
inline constexpr std::string_view kPastLastSerial = "2147483648";

// The serial number to send now, padded by the options' format (a view of `scratch`); advances
// state.sentText. Throws SerialNumberError.
std::string_view TakeSerial(const ConversionOptions& options, ExchangeState& state, std::string& scratch);

// The most characters of a group that a list keeps; a longer one is kept cut, with "...".
inline constexpr std::size_t kGroupShown = 64;

// Appends the trimmed column (cut to kGroupShown) when it is not empty, new, and the list is not yet full.
void RememberGroup(GroupList& list, std::string_view column);

// SentGroupColumn out of line: for the sources other than STX above all.
std::string_view OtherSentGroup(const RecordText& record, const ConversionOptions& options, std::size_t fieldCut,
                                ExchangeState& state, std::string& scratch, RecordFault& fault);
// The sent exchange group of a record, before its column is filled: a view of the record, of
// state.sentText or of `scratch`; a group from an ADIF field is cut to `fieldCut` characters (0: not
// cut). May advance state.sentText. A malformed tag is noted in `fault`; throws SerialNumberError for
// a serial number to send that is no number or is past 2147483647.
inline std::string_view SentGroupColumn(const RecordText& record, const ConversionOptions& options, std::size_t fieldCut,
                                        ExchangeState& state, std::string& scratch, RecordFault& fault) {
  if (options.SentGroupSource != SentSource::Default) {
    return OtherSentGroup(record, options, fieldCut, state, scratch, fault);
  }
  return PadSerial(FieldValue(record, KnownField::Stx, fault).value_or(std::string_view{}), options.SerialFormat, scratch);
}

// ReceivedGroupColumn out of line: for the sources other than SRX alone above all.
std::string_view OtherReceivedGroup(const RecordText& record, const ConversionOptions& options, std::string& scratch,
                                    RecordFault& fault);
// The received exchange group of a record, before its column is filled: a view of the record or of
// `scratch`. A malformed tag is noted in `fault`.
inline std::string_view ReceivedGroupColumn(const RecordText& record, const ConversionOptions& options,
                                            std::string& scratch, RecordFault& fault) {
  if (options.ReceivedGroupSource != ReceivedSource::Default || options.StateAsSrx) {
    return OtherReceivedGroup(record, options, scratch, fault);
  }
  return PadSerial(FieldValue(record, KnownField::Srx, fault).value_or(std::string_view{}), options.SerialFormat, scratch);
}

}  // namespace tarvelo
