#pragma once
// The 16-byte block of SSE2, which every x86-64 processor has: ByteBlocks.h's API.

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace tarvelo::bytes {

struct BlockSse2 {
  static constexpr std::size_t kSize = 16;
  static constexpr std::uint32_t kAll = 0xFFFF;
  static constexpr bool kCompacts = false;  // SSE2 has no byte shuffle
  __m128i bytes;

  [[gnu::always_inline]] static BlockSse2 Load(const char* at) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))};
  }
  [[gnu::always_inline]] static BlockSse2 LoadAligned(const char* at) {
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(at))};
  }
  [[gnu::always_inline]] void Store(char* at) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes); }
  [[gnu::always_inline]] static BlockSse2 Splat(char c) { return {_mm_set1_epi8(c)}; }
  // Keeps a constant in its register: the empty asm hides its value, so that the compiler does not
  // make it anew in every step of a loop.
  [[gnu::always_inline]] static void Pin(BlockSse2& block) { asm("" : "+x"(block.bytes)); }

  [[gnu::always_inline]] static BlockSse2 Or(BlockSse2 a, BlockSse2 b) { return {_mm_or_si128(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockSse2 And(BlockSse2 a, BlockSse2 b) { return {_mm_and_si128(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockSse2 Add(BlockSse2 a, BlockSse2 b) { return {_mm_add_epi8(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockSse2 Sub(BlockSse2 a, BlockSse2 b) { return {_mm_sub_epi8(a.bytes, b.bytes)}; }
  // Masks: all ones in each byte where the test holds.
  [[gnu::always_inline]] static BlockSse2 Equal(BlockSse2 a, BlockSse2 b) { return {_mm_cmpeq_epi8(a.bytes, b.bytes)}; }
  // a <= b, as bytes without sign: a is its minimum with b.
  [[gnu::always_inline]] static BlockSse2 AtMost(BlockSse2 a, BlockSse2 b) {
    return {_mm_cmpeq_epi8(_mm_min_epu8(a.bytes, b.bytes), a.bytes)};
  }
  // a < b, as signed bytes.
  [[gnu::always_inline]] static BlockSse2 Less(BlockSse2 a, BlockSse2 b) { return {_mm_cmpgt_epi8(b.bytes, a.bytes)}; }

  // Of a mask: a bit per byte, whether any byte is set, whether all are.
  [[gnu::always_inline]] std::uint32_t Bits() const { return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes)); }
  [[gnu::always_inline]] bool Any() const { return Bits() != 0; }
  [[gnu::always_inline]] bool All() const { return Bits() == kAll; }
};

}  // namespace tarvelo::bytes
