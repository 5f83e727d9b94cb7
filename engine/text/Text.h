#pragma once
// Byte-text helpers shared by the engine: texts are 8-bit, one character per byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes/WordBytes.h"

namespace tarvelo {

// 'a'..'z' become 'A'..'Z'; every other byte is unchanged.
constexpr char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// 'A'..'Z' become 'a'..'z'; every other byte is unchanged.
constexpr char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// The text with 'a'..'z' upper-cased.
std::string UpperCase(std::string_view text);

// Turns 'a'..'z' in `text` into 'A'..'Z'.
void UpperInPlace(std::span<char> text);

// The text without the bytes of code 0..32 at either end.
[[gnu::always_inline]] inline std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  if (!text.empty() && !isSpace(text.front()) && !isSpace(text.back())) return text;  // nearly always
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// True when every character of the text is a digit 0..9 (also for the empty text).
inline bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// True when both texts are equal, 'a'..'z' and 'A'..'Z' compared without regard to case.
bool EqualNoCase(std::string_view a, std::string_view b);

// The integer conversion: leading blanks, an optional sign, then decimal digits, or hexadecimal
// digits behind "$", "x" or "0x"; nothing after them; within the signed 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Replaces each control character (0 to 31, 127) and each UTF-8 C1 code (C2 80 to C2 9F) of `text`
// by one "?"; calls `replaced(offset)` with the offset in the text as it was, for each.
template <typename Replaced>
void ReplaceControlCharacters(std::string& text, Replaced&& replaced) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < text.size(); ++from, ++to) {
    const auto c = static_cast<unsigned char>(text[from]);
    const bool c1 = c == bytes::kC1Lead && from + 1 < text.size() && static_cast<unsigned char>(text[from + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[from + 1]) <= bytes::kC1LastSecond;
    if (c < bytes::kFirstPrintable || c == bytes::kDelete || c1) {
      replaced(from);
      text[to] = '?';
      if (c1) ++from;
    } else {
      text[to] = text[from];
    }
  }
  text.resize(to);
}

// Whether `text` holds a byte below 32, 127 or 0xC2 (the lead byte of a UTF-8 C1 code): whether
// ReplaceControlCharacters may change it (bytes::MayHoldControlCharactersPlain, looked at in wide steps).
bool MayHoldControlCharacters(std::string_view text);

// The text with each control character and UTF-8 C1 code as "?" (ReplaceControlCharacters): a path or
// a value as a message may show it.
std::string Printable(std::string_view text);

}  // namespace tarvelo
