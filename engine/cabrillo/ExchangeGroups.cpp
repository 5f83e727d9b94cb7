/*
 * Picks the sent and received exchange groups of a QSO by the sources set in the options, and
 * gathers distinct groups for a summary. The group functions return views that may point into the
 * caller's scratch text or into the text they were given, so a result must be used before scratch
 * changes. The running serial number lives in the exchange state as text and moves on only when
 * the fixed sent group is set to increase.
 */
#include "cabrillo/ExchangeGroups.h"

#include <algorithm>

#include "adif/AdifTags.h"
#include "run/ConversionError.h"
#include "text/Text.h"

namespace tarvelo {
namespace {

// The value of the field `name`, or the empty text when the record does not hold it.
std::string_view OptionalField(const RecordText& record, std::string_view name, RecordFault& fault) {
  return FieldValue(record, name, fault).value_or(std::string_view{});
}

}  // namespace

std::string NextSerial(const std::string& current) {
  const auto value = ParseInteger(current);
  if (!value) {
    throw SerialNumberError(current == kPastLastSerial ? "The serial number passed 2147483647."
                                                       : "The serial number to send is not a number.");
  }
  // The sum is made in 64 bits, so 2147483647 gives 2147483648 instead of overflowing; the next
  // call then reports the end of the range.
  return std::to_string(std::int64_t{*value} + 1);
}

// Each call uses up one number: with "9" stored it returns 9, padded as the format asks, and
// leaves "10". The successor is worked out first, so if that throws, the counter and scratch are
// unchanged.
std::string_view TakeSerial(const ConversionOptions& options, ExchangeState& state, std::string& scratch) {
  // The group is the text before the counter moves on.
  std::string next = NextSerial(state.sentText);
  scratch = PadSerial(state.sentText, options.SerialFormat);
  state.sentText = std::move(next);
  return scratch;
}

// Fills with zeros on the left: "7" in width 3 becomes "007". The group must not be longer than
// the width, as the unsigned subtraction would wrap, nor lie in scratch, which is overwritten
// before the group is appended. Text that is no number, or a negative one, comes back as it is.
std::string_view PadShortSerial(std::string_view group, std::size_t width, std::string& scratch) {
  const auto value = ParseInteger(group);
  if (!value || *value < 0) return group;
  scratch.assign(width - group.size(), '0');
  scratch.append(group);
  return scratch;
}

std::string PadSerial(std::string_view group, SerialWidth format) {
  std::string scratch;
  return std::string(PadSerial(group, format, scratch));
}

void RememberGroup(GroupList& list, std::string_view column) {
  const std::string_view trimmed = Trim(column);
  if (trimmed.empty() || list.size() >= kGroupsKept) return;
  // A summary names a group, it need not hold one of megabytes.
  std::string group = Printable(trimmed.substr(0, kGroupShown));  // as its column is written
  if (trimmed.size() > kGroupShown) group += "...";
  // Compared after the cut and without letter case, so long groups that begin alike count as one,
  // and the first spelling stays.
  if (std::none_of(list.begin(), list.end(), [&](const std::string& kept) { return EqualNoCase(kept, group); })) {
    list.push_back(std::move(group));
  }
}

std::string_view OtherSentGroup(const RecordText& record, const ConversionOptions& options, std::size_t fieldCut,
                                ExchangeState& state, std::string& scratch, RecordFault& fault) {
  switch (options.SentGroupSource) {
    case SentSource::Default:
      return PadSerial(FieldValue(record, KnownField::Stx, fault).value_or(std::string_view{}), options.SerialFormat,
                       scratch);
    case SentSource::Fixed: {
      if (options.AutoIncrease) return TakeSerial(options, state, scratch);
      scratch = PadSerial(state.sentText, options.SerialFormat);
      return scratch;
    }
    case SentSource::Field: {
      std::string_view group = PadSerial(OptionalField(record, options.SentGroupField, fault), options.SerialFormat, scratch);
      // The cut follows the padding, so added zeros count towards it; 0 means no cut.
      return fieldCut != 0 ? group.substr(0, fieldCut) : group;
    }
  }
  return {};
}

std::string_view OtherReceivedGroup(const RecordText& record, const ConversionOptions& options, std::string& scratch,
                                    RecordFault& fault) {
  std::string_view group;
  if (options.ReceivedGroupSource == ReceivedSource::Default) {
    group = PadSerial(FieldValue(record, KnownField::Srx, fault).value_or(std::string_view{}), options.SerialFormat,
                      scratch);
  } else if (const auto value = options.ReceivedGroupField.empty()
                                     ? std::nullopt
                                     : FieldValue(record, options.ReceivedGroupField, fault)) {
    group = *value;
    if (options.SecondFieldEnabled) {
      const std::string_view second =
          options.SecondReceivedField.empty() ? std::string_view{} : OptionalField(record, options.SecondReceivedField, fault);
      std::string joined(group);
      // A lone "5" becomes "05", and with an empty second field the result is "05 DX"; "14" and
      // "MA" give "14 MA".
      if (joined.size() < 2) joined.insert(0, 2 - joined.size(), '0');
      joined = std::string(Trim(joined + ' ' + std::string(second)));
      if (joined.size() <= 2) joined += " DX";
      std::replace(joined.begin(), joined.end(), '-', ' ');
      scratch = std::move(joined);
      group = scratch;
    }
  }
  // A state in the record replaces whatever group was found above; without one that group stands.
  if (options.StateAsSrx) {
    if (const auto state = FieldValue(record, KnownField::State, fault)) group = *state;
  }
  return group;
}

}  // namespace tarvelo
