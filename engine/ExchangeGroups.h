#pragma once
// The sent and received exchange columns of a QSO line, and the groups a run has written.

#include <string>
#include <string_view>

#include "AdifTags.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// What the exchange columns carry from one QSO line to the next during a run.
struct ExchangeState {
  std::string sentText;  // the fixed sent group, or the serial number to send next
  GroupList sent;
  GroupList received;
};

// The layout of both exchange columns for `contest` (none: as is).
GroupAlignment AlignmentFor(const ContestEntry* contest);

// A numeric group (an integer of 0 or more) with "0"s in front up to the format's width.
std::string PadSerial(std::string_view group, SerialWidth format);
// PadSerial for a group shorter than `width`.
std::string_view PadShortSerial(std::string_view group, std::size_t width, std::string& scratch);
// PadSerial as a view: of `group` itself, or of `scratch` holding the padded group.
inline std::string_view PadSerial(std::string_view group, SerialWidth format, std::string& scratch) {
  const std::size_t width = format == SerialWidth::Three ? 3 : format == SerialWidth::Two ? 2 : 1;
  return group.size() >= width ? group : PadShortSerial(group, width, scratch);
}

// The group laid out as the column: filled to 10 characters left- or right-aligned (a longer
// group is kept whole), or as is.
std::string AlignGroup(std::string_view group, GroupAlignment alignment);
// The blanks AlignGroup puts before the group and after it.
struct GroupPadding {
  std::size_t before = 0;
  std::size_t after = 0;
};
inline GroupPadding PaddingOf(std::string_view group, GroupAlignment alignment) {
  constexpr std::size_t kColumnWidth = 10;
  if (alignment == GroupAlignment::AsIs || group.size() >= kColumnWidth) return {};
  const std::size_t blanks = kColumnWidth - group.size();
  return alignment == GroupAlignment::Left ? GroupPadding{0, blanks} : GroupPadding{blanks, 0};
}

// The most characters of a group that a list keeps; a longer one is kept cut, with "...".
inline constexpr std::size_t kGroupShown = 64;

// RememberGroup for a list that is not yet full.
void RememberNewGroup(GroupList& list, std::string_view column);
// Appends the trimmed column (cut to kGroupShown) when it is not empty, new, and the list is not yet full.
inline void RememberGroup(GroupList& list, std::string_view column) {
  if (list.size() < kGroupsKept) RememberNewGroup(list, column);  // a full list is the rule
}

// SentGroup out of line: for the sources other than STX above all.
std::string_view OtherSentGroup(const RecordText& record, const ConversionOptions& options, ExchangeState& state,
                                std::string& scratch);
// The sent group of a record, before it is aligned: a view of the record, of state.sentText or of
// `scratch`. May advance state.sentText. Throws ConversionError: a malformed tag, or a serial number
// to advance that is not a number or has reached 2147483647.
inline std::string_view SentGroup(const RecordText& record, const ConversionOptions& options, ExchangeState& state,
                                  std::string& scratch) {
  if (options.SentGroupSource != SentSource::Default) return OtherSentGroup(record, options, state, scratch);
  return PadSerial(FindTagValue(record, KnownField::Stx).value_or(std::string_view{}), options.SerialFormat, scratch);
}

// ReceivedGroup out of line: for the sources other than SRX alone above all.
std::string_view OtherReceivedGroup(const RecordText& record, const ConversionOptions& options, std::string& scratch);
// The received group of a record, before it is aligned: a view of the record or of `scratch`.
// Throws ConversionError.
inline std::string_view ReceivedGroup(const RecordText& record, const ConversionOptions& options, std::string& scratch) {
  if (options.ReceivedGroupSource != ReceivedSource::Default || options.StateAsSrx) {
    return OtherReceivedGroup(record, options, scratch);
  }
  return PadSerial(FindTagValue(record, KnownField::Srx).value_or(std::string_view{}), options.SerialFormat, scratch);
}

// The sent column of a record: SentGroup aligned; adds it to state.sent.
std::string SentGroupColumn(const RecordText& record, const ConversionOptions& options, ExchangeState& state);

// The received column of a record: ReceivedGroup aligned; adds it to state.received.
std::string ReceivedGroupColumn(const RecordText& record, const ConversionOptions& options, ExchangeState& state);

}  // namespace tarvelo
