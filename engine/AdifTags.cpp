#include "AdifTags.h"

#include <cstdint>
#include <limits>

#include "ConversionError.h"
#include "Text.h"

namespace tarvelo {
namespace {

std::string TagText(std::string_view opening) {
  return std::string(opening.substr(1, opening.size() >= 2 ? opening.size() - 2 : 0));
}

}  // namespace

std::string TagOpening(std::string_view name) {
  std::string opening = "<";
  opening += name;
  opening += ':';
  return opening;
}

RecordText::RecordText(std::string_view text) : text_(text) {
  openings_.reserve(32);
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    openings_.push_back(static_cast<std::uint32_t>(at));
  }
}

std::size_t TagPosition(const RecordText& record, std::string_view opening) {
  const std::string_view text = record.text();
  const std::size_t size = opening.size();
  if (size < 2) return size == 1 && !record.Openings().empty() ? record.Openings().front() + std::size_t{1} : 0;
  for (const std::uint32_t at : record.Openings()) {
    // Every candidate starts with "<"; the second character rules most of them out cheaply.
    if (at + size <= text.size() && text[at + 1] == opening[1] &&
        text.compare(at + 2, size - 2, opening.substr(2)) == 0) {
      return at + std::size_t{1};
    }
  }
  return 0;
}

std::string_view TagValue(const RecordText& recordText, std::string_view opening) {
  const std::string_view record = recordText.text();
  const std::size_t position = TagPosition(recordText, opening);
  if (position == 0) throw ConversionError("no " + TagText(opening) + " field");
  std::size_t i = position - 1 + opening.size();
  const std::size_t digits = i;
  std::int64_t length = 0;
  for (; i < record.size() && record[i] >= '0' && record[i] <= '9'; ++i) {
    length = length * 10 + (record[i] - '0');
    if (length > std::numeric_limits<std::int32_t>::max()) {
      throw ConversionError("length of " + TagText(opening) + " out of range");
    }
  }
  if (i == digits) throw ConversionError("no length in the " + TagText(opening) + " tag");
  if (i < record.size() && record[i] == ':') i = record.find('>', i + 1);
  if (i >= record.size() || record[i] != '>') {
    throw ConversionError("the " + TagText(opening) + " tag is not closed by '>'");
  }
  return record.substr(i + 1, static_cast<std::size_t>(length));
}

std::string_view CallValue(const RecordText& recordText) {
  const std::string_view record = recordText.text();
  const std::size_t position = TagPosition(recordText, "<CALL:");
  if (position == 0) throw ConversionError("no CALL field");
  const std::size_t open = record.find('>', position - 1);
  if (open == std::string_view::npos) return {};
  const std::size_t close = record.find('<', open + 1);
  if (close == std::string_view::npos) return {};
  return Trim(record.substr(open + 1, close - open - 1));
}

}  // namespace tarvelo
