#pragma once
// Several characters looked at as one number: four or eight bytes loaded at once and tested with
// whole-word arithmetic. Each trick here has a plain one-character-at-a-time equivalent, and the
// tests check that both agree; the ADIF and Cabrillo code calls these by what they answer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvelo::bytes {

// The bytes the texts' rules are made of: the first printable ASCII byte (the blank; every byte
// below it is a control character), DEL, the lead byte of a UTF-8 C1 code (C2 80 to C2 9F), and
// the bit that tells a small letter from its capital.
inline constexpr unsigned char kFirstPrintable = 32;
inline constexpr unsigned char kDelete = 127;
inline constexpr unsigned char kC1Lead = 0xC2;
inline constexpr unsigned char kC1LastSecond = 0x9F;  // the second bytes of the C1 codes: 0x80 to this
inline constexpr unsigned char kCaseBit = 32;

// Whether `code` is a byte below 32, 127 or 0xC2: a control character, or what may begin a C1 code.
constexpr bool IsControlByte(unsigned char code) {
  return code < kFirstPrintable || code == kDelete || code == kC1Lead;
}

// The bytes of a word Load8 reads, and the top bit of each of its bytes.
inline constexpr std::size_t kWordSize = sizeof(std::uint64_t);
inline constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080;

// Four characters as one number, the way Load4 reads them from a text.
constexpr std::uint32_t Key4(std::string_view four) {
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (3 - i);
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(four[i])) << shift;
  }
  return key;
}

// Two characters as one number, the way Load2 reads them from a text.
constexpr std::uint16_t Key2(std::string_view two) {
  const auto first = static_cast<unsigned char>(two[0]);
  const auto second = static_cast<unsigned char>(two[1]);
  return static_cast<std::uint16_t>(std::endian::native == std::endian::little ? first | second << 8
                                                                                : second | first << 8);
}

// The two characters from `at` as one number; compare with Key2.
inline std::uint16_t Load2(const char* at) {
  std::uint16_t key;
  std::memcpy(&key, at, sizeof key);
  return key;
}

// The four characters from `at` as one number; compare with Key4.
inline std::uint32_t Load4(const char* at) {
  std::uint32_t key;
  std::memcpy(&key, at, sizeof key);
  return key;
}

// Eight characters from `at` as one number, the first character in the low byte.
inline std::uint64_t Load8(const char* at) {
  std::uint64_t group;
  std::memcpy(&group, at, sizeof group);
  if constexpr (std::endian::native == std::endian::big) group = __builtin_bswap64(group);
  return group;
}

// Writes the eight characters of `group` (the first in the low byte, as Load8 reads them) at `at`.
inline void Store8(std::uint64_t group, char* at) {
  if constexpr (std::endian::native == std::endian::big) group = __builtin_bswap64(group);
  std::memcpy(at, &group, sizeof group);
}

// Two or four characters from `at` as one number, the first character in the low byte (as Load8).
inline std::uint16_t Load2Low(const char* at) {
  std::uint16_t group = Load2(at);
  if constexpr (std::endian::native == std::endian::big) group = __builtin_bswap16(group);
  return group;
}
inline std::uint32_t Load4Low(const char* at) {
  std::uint32_t group = Load4(at);
  if constexpr (std::endian::native == std::endian::big) group = __builtin_bswap32(group);
  return group;
}

// The characters of a text of 1 to 8 as one number, the first in the low byte, 0s after them: read
// in words that may overlap but stay inside the text.
inline std::uint64_t ShortKey(const char* at, std::size_t size) {
  if (size >= 4) return Load4Low(at) | std::uint64_t{Load4Low(at + size - 4)} << (8 * (size - 4));
  if (size >= 2) return Load2Low(at) | std::uint64_t{Load2Low(at + size - 2)} << (8 * (size - 2));
  return static_cast<unsigned char>(at[0]);
}
// ShortKey of a constant text.
constexpr std::uint64_t ShortKeyOf(std::string_view text) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < text.size(); ++i) key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return key;
}

// Whether the eight characters of `group` (see Load8) are all digits: each byte is 0x30 to 0x39.
inline bool EightDigits(std::uint64_t group) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  return (group & kHighNibbles) == 0x3030303030303030 &&
         (((group & 0x0F0F0F0F0F0F0F0F) + 0x0606060606060606) & kHighNibbles) == 0;
}

// The number that the eight digits of `group` (see Load8; EightDigits holds) write, the first
// digit the highest: three multiplications, each joining neighbours (digits, then pairs, then fours).
inline std::uint32_t EightDigitsValue(std::uint64_t group) {
  group = ((group & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
  group = ((group & 0x00FF00FF00FF00FF) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((group & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
}

// Bit 7 of each byte set where that byte of `group` is `byte`.
inline std::uint64_t BytesEqual(std::uint64_t group, unsigned char byte) {
  const std::uint64_t differ = group ^ (0x0101010101010101 * byte);
  return ~(((differ & ~kHighBits) + ~kHighBits) | differ) & kHighBits;
}

// How many bytes of `bits` have bit 7 set, where no other bit is: their sum gathered in the top byte.
inline std::uint32_t CountHighBits(std::uint64_t bits) {
  return static_cast<std::uint32_t>(((bits >> 7) * 0x0101010101010101) >> 56);
}

// Copies `size` bytes, sizeof(Word) to 2 * sizeof(Word) of them, as two words that may overlap.
// Always inline, as the copies below: the source compiled for AVX2 calls them too (ByteBlocks.h).
template <typename Word>
[[gnu::always_inline]] inline void CopyAsTwoWords(char* to, const char* from, std::size_t size) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
}

// CopySmall for at most 16 bytes, always inline.
[[gnu::always_inline]] inline void CopyAtMost16(char* to, const char* from, std::size_t size) {
  if (size >= 8) {
    CopyAsTwoWords<std::uint64_t>(to, from, size);
  } else if (size >= 4) {
    CopyAsTwoWords<std::uint32_t>(to, from, size);
  } else if (size >= 2) {
    CopyAsTwoWords<std::uint16_t>(to, from, size);
  } else if (size == 1) {
    *to = *from;
  }
}

// CopySmall for at most 32 bytes, always inline.
[[gnu::always_inline]] inline void CopyAtMost32(char* to, const char* from, std::size_t size) {
  struct Sixteen {
    char bytes[16];
  };
  if (size >= sizeof(Sixteen)) {
    CopyAsTwoWords<Sixteen>(to, from, size);
  } else {
    CopyAtMost16(to, from, size);
  }
}

// Copies `size` bytes from `from` to `to`, touching no byte outside either range: up to 16 with two
// word moves instead of a call to memcpy, which costs more than a QSO line's columns.
[[gnu::always_inline]] inline void CopySmall(char* to, const char* from, std::size_t size) {
  if (size > 16) {
    std::memcpy(to, from, size);
  } else {
    CopyAtMost16(to, from, size);
  }
}

// Whether `text` holds a byte above 127: a short text (a call) looked at in words, which may overlap.
inline bool AnyAbove127(std::string_view text) {
  const char* at = text.data();
  const std::size_t size = text.size();
  if (size >= kWordSize) {
    for (std::size_t from = 0; from + kWordSize < size; from += kWordSize) {
      if ((Load8(at + from) & kHighBits) != 0) return true;
    }
    return (Load8(at + size - kWordSize) & kHighBits) != 0;
  }
  if (size >= sizeof(std::uint32_t)) {
    return ((Load4(at) | Load4(at + size - sizeof(std::uint32_t))) & static_cast<std::uint32_t>(kHighBits)) != 0;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if ((static_cast<unsigned char>(at[i]) & 0x80) != 0) return true;
  }
  return false;
}

// The runs of characters above code 32 in `text`, one character at a time.
inline std::size_t CountWordsPlain(std::string_view text) {
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool blank = static_cast<unsigned char>(c) <= kFirstPrintable;
    words += !inWord && !blank;
    inWord = !blank;
  }
  return words;
}

// One character at a time: whether `text` holds a control byte (IsControlByte).
inline bool MayHoldControlCharactersPlain(std::string_view text) {
  for (const char c : text) {
    if (IsControlByte(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace tarvelo::bytes
