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

std::size_t TagPosition(std::string_view record, std::string_view opening) {
  const std::size_t at = record.find(opening);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view TagValue(std::string_view record, std::string_view opening) {
  const std::size_t position = TagPosition(record, opening);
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

std::string_view CallValue(std::string_view record) {
  const std::size_t position = TagPosition(record, "<CALL:");
  if (position == 0) throw ConversionError("no CALL field");
  const std::size_t open = record.find('>', position - 1);
  if (open == std::string_view::npos) return {};
  const std::size_t close = record.find('<', open + 1);
  if (close == std::string_view::npos) return {};
  return Trim(record.substr(open + 1, close - open - 1));
}

}  // namespace tarvelo
