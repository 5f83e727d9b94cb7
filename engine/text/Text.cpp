#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bytes/ByteScan.h"
#include "bytes/WordBytes.h"

namespace tarvelo {
namespace {

// Places FindNoCase looks at in one go.
constexpr std::size_t kFindBlock = 64;

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  UpperInPlace(out);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

void UpperInPlace(std::span<char> text) { bytes::CapitalsInPlace(text.data(), text.size()); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

std::size_t FindNoCase(std::string_view text, std::string_view lowerNeedle) {
  if (lowerNeedle.empty()) return 0;
  if (text.size() < lowerNeedle.size()) return std::string_view::npos;
  const std::size_t places = text.size() - lowerNeedle.size() + 1;
  std::array<std::uint8_t, kFindBlock> hits;
  for (std::size_t at = 0; at < places; at += kFindBlock) {
    const std::size_t count = std::min(kFindBlock, places - at);
    bytes::MarkNoCaseMatches(text.data() + at, count, lowerNeedle.data(), lowerNeedle.size(), hits.data());
    if (const void* hit = std::memchr(hits.data(), 1, count)) {
      return at + static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - hits.data());
    }
  }
  return std::string_view::npos;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  const std::int64_t limit = negative ? std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1
                                      : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::string FitRight(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  std::string out(width, ' ');
  text.copy(out.data() + (width - text.size()), text.size());
  return out;
}

bool MayHoldControlCharacters(std::string_view text) {
  return bytes::AnyControlByte(text.data(), text.size());
}

std::string Printable(std::string_view text) {
  std::string printable(text);
  if (MayHoldControlCharacters(printable)) ReplaceControlCharacters(printable, [](std::size_t) {});
  return printable;
}

}  // namespace tarvelo
