#pragma once
// The structure of a buffer of ADIF text as bit masks, one bit a byte: where each "<", ":" and ">"
// stands. One pass makes them (and turns a..z into capitals on the way); the reader then finds the
// next tag with a few word operations instead of a byte loop. Another finds the line ends. Each
// looks at 32 bytes at once where the processor can; each Plain twin is the one-byte-at-a-time
// reference it is tested and fuzzed against.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelo::bytes {

inline constexpr std::size_t kMarkBlock = 64;  // bytes a mask word covers

// Words of each mask for a buffer of `size` bytes.
constexpr std::size_t MarkWords(std::size_t size) { return (size + kMarkBlock - 1) / kMarkBlock; }

// Bytes that must follow the `size` bytes of a buffer given to MarkBuffer, all 0: the last block
// is read whole.
inline constexpr std::size_t kMarkPadding = 2 * kMarkBlock;

// The masks of a buffer, MarkWords(size) words each: bit i of word w for byte 64w+i.
struct Marks {
  std::uint64_t* opens;   // "<"
  std::uint64_t* stops;   // "<", ":" and ">": where a tag's name or length may end
};

// Turns a..z of text[0, size) into capitals and sets the masks.
void MarkBuffer(char* text, std::size_t size, const Marks& marks);
void MarkBufferPlain(char* text, std::size_t size, const Marks& marks);

// Where the first byte 26 (the end mark) stands in text[0, size), size when none does; appends to
// `at` the place of every CR and LF before it, in order.
std::size_t FindLineBytes(const char* text, std::size_t size, std::vector<std::uint32_t>& at);
std::size_t FindLineBytesPlain(const char* text, std::size_t size, std::vector<std::uint32_t>& at);

// Whether text[0, size) holds a byte below 32, 127 or 0xC2 (the lead byte of a UTF-8 C1 code):
// bytes::MayHoldControlCharactersPlain (WordBytes.h) in 32-byte steps.
bool AnyControlByte(const char* text, std::size_t size);

// The first set bit at or after `at` in the first `words` words of `mask`; words * 64 when none.
inline std::size_t NextMarked(const std::uint64_t* mask, std::size_t words, std::size_t at) {
  std::size_t word = at / kMarkBlock;
  if (word >= words) return words * kMarkBlock;
  std::uint64_t bits = mask[word] & (~std::uint64_t{0} << (at % kMarkBlock));
  while (bits == 0) {
    if (++word == words) return words * kMarkBlock;
    bits = mask[word];
  }
  return word * kMarkBlock + static_cast<std::size_t>(std::countr_zero(bits));
}

}  // namespace tarvelo::bytes
