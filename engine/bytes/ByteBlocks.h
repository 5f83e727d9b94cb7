#pragma once
// The steps over a block of 16 or 32 bytes, written once for every instruction set. A block type
// holds kSize bytes and has one API (BlockSse2.h, BlockAvx2.h, BlockWasm.h, BlockPortable.h):
// Load(at), LoadAligned(at), Store(at), Splat(c), Pin(block) (kept in a register through a loop);
// Or, And, Add, Sub; the masks Equal, AtMost (without sign) and Less (signed), all ones in a byte
// where the test holds; and of a mask Bits() (a bit per byte), Any() and All(); kAll, a bit for
// every byte; kCompacts, whether it has StoreCompacted (the bytes a mask keeps, moved together).
//
// Everything here is a template over the block type or always inline: a source compiled for AVX2
// (ByteScanAvx2.cpp) makes its own copies, of its own block type, and none of them may stand in for
// the code of the others. For that, too, it calls builtins rather than the standard library.

#include <cstddef>
#include <cstdint>

#include "bytes/Bits.h"
#include "bytes/BlockPortable.h"
#include "bytes/WordBytes.h"

#if defined(__SSE2__)
#include "bytes/BlockSse2.h"
#elif defined(__wasm_simd128__)
#include "bytes/BlockWasm.h"
#endif

namespace tarvelo::bytes {

// The 16-byte block of the build's instruction set: SSE2 on every x86-64, SIMD128 in WebAssembly,
// else the portable one.
#if defined(__SSE2__)
using Block16 = BlockSse2;
#elif defined(__wasm_simd128__)
using Block16 = BlockWasm;
#else
using Block16 = BlockPortable;
#endif

// A byte from `first` to `last` (as bytes without sign, at most 128 apart) is, with kRangeShift of
// `first` added, a signed byte below kRangeBound: one add and one compare.
constexpr char RangeShift(unsigned char first) { return static_cast<char>(0x80 - first); }
constexpr char RangeBound(unsigned char first, unsigned char last) { return static_cast<char>(last - first - 127); }

// A mask of the bytes from `first` to `last`.
template <typename Block>
[[gnu::always_inline]] inline Block InRange(Block block, unsigned char first, unsigned char last) {
  return Block::Less(Block::Add(block, Block::Splat(RangeShift(first))), Block::Splat(RangeBound(first, last)));
}

// The constants of the steps over every byte of a text, made once before a loop and kept in registers.
template <typename Block>
struct Splats {
  Splats() {
    Block::Pin(below32);
    Block::Pin(toA);
    Block::Pin(aboveZ);
    Block::Pin(caseBit);
  }
  Block below32 = Block::Splat(kFirstPrintable - 1);
  Block toA = Block::Splat(RangeShift('a'));
  Block aboveZ = Block::Splat(RangeBound('a', 'z'));
  Block caseBit = Block::Splat(kCaseBit);
};

// The constants of the control-byte test (IsControlByte, WordBytes.h).
template <typename Block>
struct ControlSplats {
  Block below32 = Block::Splat(kFirstPrintable - 1);
  Block del = Block::Splat(static_cast<char>(kDelete));
  Block c1Lead = Block::Splat(static_cast<char>(kC1Lead));
};

// A mask of the bytes below 32.
template <typename Block>
[[gnu::always_inline]] inline Block Below32(Block block, const Splats<Block>& k) {
  return Block::AtMost(block, k.below32);
}
// Whether either block holds a byte below 32.
template <typename Block>
[[gnu::always_inline]] inline bool AnyBelow32(Block first, Block second, const Splats<Block>& k) {
  return Block::Or(Below32(first, k), Below32(second, k)).Any();
}

// A mask of the control bytes (IsControlByte).
template <typename Block>
[[gnu::always_inline]] inline Block Controls(Block block, const ControlSplats<Block>& k) {
  const Block other = Block::Or(Block::Equal(block, k.del), Block::Equal(block, k.c1Lead));
  return Block::Or(Block::AtMost(block, k.below32), other);
}

// The block with a..z in capitals (UpperChar, Text.h).
template <typename Block>
[[gnu::always_inline]] inline Block Capitals(Block block, const Splats<Block>& k) {
  const Block lower = Block::Less(Block::Add(block, k.toA), k.aboveZ);
  return Block::Sub(block, Block::And(lower, k.caseBit));
}

// A bit per byte equal to `c`.
template <typename Block>
[[gnu::always_inline]] inline std::uint32_t EqualBits(Block block, char c) {
  return Block::Equal(block, Block::Splat(c)).Bits();
}

// A bit per byte that is "<", ":" or ">": where a tag's name or its length may end.
template <typename Block>
[[gnu::always_inline]] inline std::uint32_t TagStopBits(Block block) {
  // ":" and ">" differ only in bit 2: one compare after setting it finds both.
  const Block colonOrClose = Block::Equal(Block::Or(block, Block::Splat(4)), Block::Splat('>'));
  return Block::Or(colonOrClose, Block::Equal(block, Block::Splat('<'))).Bits();
}

// A bit per digit.
template <typename Block>
[[gnu::always_inline]] inline std::uint32_t DigitBits(Block block) {
  return InRange(block, '0', '9').Bits();
}

// A bit per character of a call: A-Z, 0-9 or "/" (which stands before "0").
template <typename Block>
[[gnu::always_inline]] inline std::uint32_t CallCharacterBits(Block block) {
  static_assert('/' + 1 == '0');
  return Block::Or(InRange(block, 'A', 'Z'), InRange(block, '/', '9')).Bits();
}

// A bit per byte above 32 (a word's character, CountWordsPlain).
template <typename Block>
[[gnu::always_inline]] inline std::uint32_t AboveBlankBits(Block block) {
  return ~Block::AtMost(block, Block::Splat(kFirstPrintable)).Bits() & Block::kAll;
}

// A mask of the printable ASCII bytes, 32 to 126.
template <typename Block>
[[gnu::always_inline]] inline Block Printable(Block block) {
  return InRange(block, kFirstPrintable, kDelete - 1);
}

// Whether every byte of text[0, size), of one block or more, is printable ASCII: two blocks a
// step, the last block overlapping the ones before.
template <typename Block>
[[gnu::always_inline]] inline bool AllPrintableInBlocks(const char* text, std::size_t size) {
  constexpr std::size_t kSize = Block::kSize;
  Block all = Printable(Block::Load(text + size - kSize));
  std::size_t at = 0;
  for (; at + 2 * kSize < size; at += 2 * kSize) {
    all = Block::And(all, Block::And(Printable(Block::Load(text + at)), Printable(Block::Load(text + at + kSize))));
  }
  if (at + kSize < size) all = Block::And(all, Printable(Block::Load(text + at)));
  return all.All();
}

// The words (runs of bytes above 32) of a text whose bytes above 32 are the first `size` bits of
// `above`; `size` is below 32.
[[gnu::always_inline]] inline std::size_t WordsOfBits(std::uint32_t above, std::size_t size) {
  above &= (std::uint32_t{1} << size) - 1;
  const std::uint32_t starts = above & ~(above << 1);
  return (starts & (starts - 1)) == 0 ? (starts != 0 ? 1 : 0) : CountBits(starts);
}

}  // namespace tarvelo::bytes
