#include "tarvelo/Windows1250.h"

#include <array>
#include <cstdint>

namespace tarvelo {
namespace {

constexpr char32_t kUndefined = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code points of bytes 0x80 to 0xFF; kUndefined where the code page has none.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, kUndefined, 0x201A, kUndefined, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    kUndefined, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,      // 88
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,      // 90
    kUndefined, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,      // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,          // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,          // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,          // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,          // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,          // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,          // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,          // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,          // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,          // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,          // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,          // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,          // F8
};

// The byte of a code point, or none ('\0' for a code point above 0x7F that the code page lacks).
unsigned char ByteOf(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == codePoint && codePoint != kUndefined) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

// For each byte, the byte of its capital; itself where it has none.
constexpr std::array<unsigned char, 256> kCapitalByte = [] {
  std::array<unsigned char, 256> capital{};
  for (std::size_t b = 0; b < 256; ++b) capital[b] = static_cast<unsigned char>(b);
  for (std::size_t b = 'a'; b <= 'z'; ++b) capital[b] = static_cast<unsigned char>(b - 32);
  // Small letters whose capitals stand elsewhere in the upper half.
  constexpr std::array<std::array<unsigned char, 2>, 10> kPairs = {{{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
                                                                    {0x9E, 0x8E}, {0x9F, 0x8F}, {0xB3, 0xA3},
                                                                    {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBE, 0xBC},
                                                                    {0xBF, 0xAF}}};
  for (const auto& [small, big] : kPairs) capital[small] = big;
  // 0xE0 to 0xFE are the small letters of 0xC0 to 0xDE, but for the division sign.
  for (std::size_t b = 0xE0; b <= 0xFE; ++b) {
    if (b != 0xF7) capital[b] = static_cast<unsigned char>(b - 0x20);
  }
  return capital;
}();

char32_t CodePointOf(unsigned char byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

// The next code point of `text` from `i`, advancing `i`; kInvalid for a malformed sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  std::size_t extra;
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07;
  } else {
    return kInvalid;
  }
  for (std::size_t k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

}  // namespace

char32_t CapitalOf(char32_t codePoint) {
  const unsigned char byte = ByteOf(codePoint);
  if (byte == 0) return codePoint;
  return CodePointOf(kCapitalByte[byte]);
}

std::string ToWindows1250(std::string_view utf8, bool capitals) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    const unsigned char byte = cp == kInvalid ? 0 : ByteOf(cp);
    if (byte == 0 && cp != 0) {
      out += '?';
    } else {
      out += static_cast<char>(capitals ? kCapitalByte[byte] : byte);
    }
  }
  return out;
}

std::string FromWindows1250(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) text += Utf8Of(CodePointOf(static_cast<unsigned char>(c)));
  return text;
}

std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace tarvelo
