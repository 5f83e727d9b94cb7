#include "AdifTags.h"

#include <cstdint>
#include <cstring>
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
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    owned_.push_back(at);
  }
  openings_ = owned_;
}

RecordText::RecordText(std::string_view text, std::span<const std::size_t> openings, std::size_t base)
    : text_(text), openings_(openings), base_(base) {}

std::size_t TagPosition(const RecordText& record, std::string_view opening) {
  const std::string_view text = record.text();
  const std::size_t size = opening.size();
  if (size < 5) {
    for (const std::size_t place : record.Openings()) {
      const std::size_t at = place - record.Base();
      if (text.compare(at, size, opening) == 0) return at + 1;
    }
    return 0;
  }
  // Every candidate starts with "<"; comparing the next four characters as one number rules out
  // nearly all the others at once.
  std::uint32_t wanted;
  std::memcpy(&wanted, opening.data() + 1, sizeof wanted);
  for (const std::size_t place : record.Openings()) {
    const std::size_t at = place - record.Base();
    if (at + size > text.size()) continue;
    std::uint32_t found;
    std::memcpy(&found, text.data() + at + 1, sizeof found);
    if (found == wanted && std::memcmp(text.data() + at + 5, opening.data() + 5, size - 5) == 0) return at + 1;
  }
  return 0;
}

std::optional<std::string_view> FindTagValue(const RecordText& recordText, std::string_view opening) {
  const std::size_t position = TagPosition(recordText, opening);
  if (position == 0) return std::nullopt;
  const std::string_view record = recordText.text();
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

std::string_view TagValue(const RecordText& record, std::string_view opening) {
  if (const auto value = FindTagValue(record, opening)) return *value;
  throw ConversionError("no " + TagText(opening) + " field");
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
