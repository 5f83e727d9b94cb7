#include "ExchangeGroups.h"

#include <algorithm>
#include <limits>

#include "AdifTags.h"
#include "ConversionError.h"
#include "Text.h"

namespace tarvelo {
namespace {

constexpr std::size_t kColumnWidth = 10;

// The value of the field `name`, or the empty text when the record does not hold it.
std::string_view OptionalField(const RecordText& record, std::string_view name) {
  return FindTagValue(record, name).value_or(std::string_view{});
}

std::string NextSerial(const std::string& current) {
  const auto value = ParseInteger(current);
  if (!value) throw SerialNumberError("The serial number to send is not a number.");
  if (*value == std::numeric_limits<std::int32_t>::max()) {
    throw SerialNumberError("The serial number passed 2147483647.");
  }
  return std::to_string(*value + 1);
}

}  // namespace

GroupAlignment AlignmentFor(const ContestEntry* contest) {
  return contest != nullptr ? contest->alignment : GroupAlignment::AsIs;
}

std::string PadSerial(std::string_view group, SerialWidth format) {
  const std::size_t width = format == SerialWidth::Three ? 3 : format == SerialWidth::Two ? 2 : 1;
  if (group.size() >= width) return std::string(group);
  const auto value = ParseInteger(group);
  if (!value || *value < 0) return std::string(group);
  return std::string(width - group.size(), '0') + std::string(group);
}

std::string AlignGroup(std::string_view group, GroupAlignment alignment) {
  switch (alignment) {
    case GroupAlignment::Left:
      return group.size() >= kColumnWidth ? std::string(group) : FitLeft(group, kColumnWidth);
    case GroupAlignment::Right:
      return group.size() >= kColumnWidth ? std::string(group) : FitRight(group, kColumnWidth);
    case GroupAlignment::AsIs:
      break;
  }
  return std::string(group);
}

void RememberGroup(GroupList& list, std::string_view column) {
  if (list.size() >= kGroupsKept) return;
  const std::string_view trimmed = Trim(column);
  if (trimmed.empty()) return;
  // A summary names a group, it need not hold one of megabytes.
  std::string group = Printable(trimmed.substr(0, kGroupShown));  // as its column is written
  if (trimmed.size() > kGroupShown) group += "...";
  if (std::none_of(list.begin(), list.end(), [&](const std::string& kept) { return EqualNoCase(kept, group); })) {
    list.push_back(std::move(group));
  }
}

std::string SentGroupColumn(const RecordText& record, const ConversionOptions& options, ExchangeState& state) {
  std::string group;
  switch (options.SentGroupSource) {
    case SentSource::Default:
      group = PadSerial(FindTagValue(record, KnownField::Stx).value_or(std::string_view{}), options.SerialFormat);
      break;
    case SentSource::Fixed:
      group = PadSerial(state.sentText, options.SerialFormat);
      if (options.AutoIncrease) state.sentText = NextSerial(state.sentText);
      break;
    case SentSource::Field:
      group = PadSerial(OptionalField(record, options.SentGroupField), options.SerialFormat);
      if (options.Contest != nullptr && options.Contest->sentFieldCut != 0) {
        group.resize(std::min(group.size(), options.Contest->sentFieldCut));
      }
      break;
  }
  std::string column = AlignGroup(group, AlignmentFor(options.Contest));
  RememberGroup(state.sent, column);
  return column;
}

std::string ReceivedGroupColumn(const RecordText& record, const ConversionOptions& options, ExchangeState& state) {
  std::string group;
  if (options.ReceivedGroupSource == ReceivedSource::Default) {
    group = PadSerial(FindTagValue(record, KnownField::Srx).value_or(std::string_view{}), options.SerialFormat);
  } else if (const auto value = options.ReceivedGroupField.empty()
                                     ? std::nullopt
                                     : FindTagValue(record, options.ReceivedGroupField)) {
    group = *value;
    if (options.SecondFieldEnabled) {
      const std::string_view second =
          options.SecondReceivedField.empty() ? std::string_view{} : OptionalField(record, options.SecondReceivedField);
      if (group.size() < 2) group.insert(0, 2 - group.size(), '0');
      group = std::string(Trim(group + ' ' + std::string(second)));
      if (group.size() <= 2) group += " DX";
      std::replace(group.begin(), group.end(), '-', ' ');
    }
  }
  if (options.StateAsSrx) {
    if (const auto state = FindTagValue(record, KnownField::State)) group = *state;
  }
  std::string column = AlignGroup(group, AlignmentFor(options.Contest));
  RememberGroup(state.received, column);
  return column;
}

}  // namespace tarvelo
