#pragma once
// Byte-text helpers shared by the engine: texts are 8-bit, one character per byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvelo {

// 'a'..'z' become 'A'..'Z'; every other byte is unchanged.
constexpr char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// 'A'..'Z' become 'a'..'z'; every other byte is unchanged.
constexpr char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The text with 'a'..'z' upper-cased.
std::string UpperCase(std::string_view text);

// The text with 'A'..'Z' lower-cased.
std::string LowerCase(std::string_view text);

// Turns 'a'..'z' in `text` into 'A'..'Z'.
void UpperInPlace(std::span<char> text);

// The text without the bytes of code 0..32 at either end.
inline std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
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

// Offset of the first occurrence of `needle` (given in lower case) in `text`, letters compared
// without regard to case; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view lowerNeedle);

// The integer conversion: leading blanks, an optional sign, then decimal digits, or hexadecimal
// digits behind "$", "x" or "0x"; nothing after them; within the signed 32-bit range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The text cut or filled with blanks on the right to exactly `width` characters.
std::string FitLeft(std::string_view text, std::size_t width);

// The last `width` characters of `width` blanks followed by the text.
std::string FitRight(std::string_view text, std::size_t width);

}  // namespace tarvelo
