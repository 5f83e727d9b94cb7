#pragma once
// The 32-byte block of AVX2: ByteBlocks.h's API, and a compaction the others lack. Only for
// ByteScanAvx2.cpp, the source compiled for AVX2: it has internal linkage, so that what is made of it
// never stands in for the code of the processors without AVX2.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "bytes/Bits.h"

namespace tarvelo::bytes {
namespace {

// For each set of bytes left out of eight (a bit each), the places of the bytes kept, in order:
// the byte shuffle that moves them to the front. (A plain array: no standard-library code may be
// compiled for AVX2, see above.)
struct KeptBytes {
  std::uint64_t places[256];
};
constexpr KeptBytes MakeKeptBytes() {
  KeptBytes table{};
  for (unsigned drop = 0; drop < 256; ++drop) {
    std::uint64_t places = 0;
    unsigned kept = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if ((drop & (1u << i)) == 0) places |= std::uint64_t{i} << (8 * kept++);
    }
    table.places[drop] = places;
  }
  return table;
}
constexpr KeptBytes kKeptBytes = MakeKeptBytes();

struct BlockAvx2 {
  static constexpr std::size_t kSize = 32;
  static constexpr std::uint32_t kAll = 0xFFFF'FFFF;
  static constexpr bool kCompacts = true;
  __m256i bytes;

  [[gnu::always_inline]] static BlockAvx2 Load(const char* at) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))};
  }
  [[gnu::always_inline]] static BlockAvx2 LoadAligned(const char* at) {
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(at))};
  }
  [[gnu::always_inline]] void Store(char* at) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes); }
  [[gnu::always_inline]] static BlockAvx2 Splat(char c) { return {_mm256_set1_epi8(c)}; }
  // Keeps a constant in its register: the empty asm hides its value, so that the compiler does not
  // make it anew in every step of a loop.
  [[gnu::always_inline]] static void Pin(BlockAvx2& block) { asm("" : "+x"(block.bytes)); }

  [[gnu::always_inline]] static BlockAvx2 Or(BlockAvx2 a, BlockAvx2 b) { return {_mm256_or_si256(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockAvx2 And(BlockAvx2 a, BlockAvx2 b) { return {_mm256_and_si256(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockAvx2 Add(BlockAvx2 a, BlockAvx2 b) { return {_mm256_add_epi8(a.bytes, b.bytes)}; }
  [[gnu::always_inline]] static BlockAvx2 Sub(BlockAvx2 a, BlockAvx2 b) { return {_mm256_sub_epi8(a.bytes, b.bytes)}; }
  // Masks: all ones in each byte where the test holds.
  [[gnu::always_inline]] static BlockAvx2 Equal(BlockAvx2 a, BlockAvx2 b) {
    return {_mm256_cmpeq_epi8(a.bytes, b.bytes)};
  }
  // a <= b, as bytes without sign: a is its minimum with b.
  [[gnu::always_inline]] static BlockAvx2 AtMost(BlockAvx2 a, BlockAvx2 b) {
    return {_mm256_cmpeq_epi8(_mm256_min_epu8(a.bytes, b.bytes), a.bytes)};
  }
  // a < b, as signed bytes.
  [[gnu::always_inline]] static BlockAvx2 Less(BlockAvx2 a, BlockAvx2 b) {
    return {_mm256_cmpgt_epi8(b.bytes, a.bytes)};
  }

  // Of a mask: a bit per byte, whether any byte is set, whether all are.
  [[gnu::always_inline]] std::uint32_t Bits() const {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
  }
  [[gnu::always_inline]] bool Any() const { return _mm256_testz_si256(bytes, bytes) == 0; }
  [[gnu::always_inline]] bool All() const { return Bits() == kAll; }

  // Stores the bytes of `block` whose bits in `drop` are clear, in order, from `at`; returns where
  // they end. Eight bytes at a time, each group moved together by one shuffle; every store stays
  // within what the block's bytes took.
  static char* StoreCompacted(BlockAvx2 block, char* at, std::uint32_t drop) {
    const __m128i halves[2] = {_mm256_castsi256_si128(block.bytes), _mm256_extracti128_si256(block.bytes, 1)};
    for (std::size_t eighth = 0; eighth < 4; ++eighth) {
      const unsigned left = (drop >> (8 * eighth)) & 0xFF;
      const __m128i half = halves[eighth / 2];
      const __m128i group = (eighth % 2 == 0) ? half : _mm_srli_si128(half, 8);
      const __m128i shuffle = _mm_cvtsi64_si128(static_cast<long long>(kKeptBytes.places[left]));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_shuffle_epi8(group, shuffle));
      at += 8 - CountBits(left);
    }
    return at;
  }
};

}  // namespace
}  // namespace tarvelo::bytes
