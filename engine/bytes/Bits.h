#pragma once
// The bits of a block's mask (a bit per byte, ByteBlocks.h), counted and found. Always inline: the
// source compiled for AVX2 calls them too, and an out-of-line copy compiled there must never stand
// in for the program's.

#include <cstddef>
#include <cstdint>

namespace tarvelo::bytes {

// The place of the lowest bit set; `bits` is not 0.
[[gnu::always_inline]] inline std::size_t LowestBit(std::uint32_t bits) {
  return static_cast<std::size_t>(__builtin_ctz(bits));
}

// The number of bits set: the processor's instruction where the build may use it, else a bit trick
// (the builtin would be a call into the compiler's library).
[[gnu::always_inline]] inline std::size_t CountBits(std::uint32_t bits) {
#if defined(__POPCNT__) || defined(__wasm__)
  return static_cast<std::size_t>(__builtin_popcount(bits));
#else
  bits = bits - ((bits >> 1) & 0x5555'5555);
  bits = (bits & 0x3333'3333) + ((bits >> 2) & 0x3333'3333);
  bits = (bits + (bits >> 4)) & 0x0F0F'0F0F;
  return static_cast<std::size_t>((bits * 0x0101'0101) >> 24);
#endif
}

}  // namespace tarvelo::bytes
