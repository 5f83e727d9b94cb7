// The loops of ByteBlocks.h in 32-byte steps. This source alone is compiled for AVX2, and is called
// only when the processor has it; so it uses nothing but its own code and the intrinsics (no inline
// function of another header, whose copy compiled here might be taken for the program's).

#include <immintrin.h>

#include "bytes/ByteBlocks.h"

namespace tarvelo::bytes {
namespace {

// For each set of bytes left out of eight (a bit each), the places of the bytes kept, in order:
// the byte shuffle that moves them to the front. (A plain array: no standard-library code may be
// compiled here, see above.)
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

struct Block32 {
  static constexpr std::size_t kSize = 32;
  static constexpr std::uint32_t kAll = 0xFFFFFFFF;
  static constexpr bool kCompacts = true;
  // The constant registers, made once where a loop begins. The empty asm hides their values, so
  // that the compiler keeps them in registers instead of making them anew in every step.
  struct Splats {
    Splats() { asm("" : "+x"(below32), "+x"(toA), "+x"(aboveZ), "+x"(caseBit)); }
    __m256i below32 = _mm256_set1_epi8(31);
    __m256i toA = _mm256_set1_epi8(static_cast<char>(0x80 - 'a'));
    __m256i aboveZ = _mm256_set1_epi8(static_cast<char>(0x80 - 'a' + 'z' - 256 + 1));
    __m256i caseBit = _mm256_set1_epi8(32);
  };
  struct ControlSplats {
    __m256i below32 = _mm256_set1_epi8(31);
    __m256i del = _mm256_set1_epi8(127);
    __m256i c1Lead = _mm256_set1_epi8(static_cast<char>(0xC2));
  };
  __m256i bytes;

  static Block32 Load(const char* at) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))}; }
  __m256i Below32(const Splats& k) const { return _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, k.below32), bytes); }
  bool AnyBelow32(const Splats& k) const {
    const __m256i below = Below32(k);
    return _mm256_testz_si256(below, below) == 0;
  }
  static bool AnyBelow32(const Block32& first, const Block32& second, const Splats& k) {
    const __m256i below = _mm256_or_si256(first.Below32(k), second.Below32(k));
    return _mm256_testz_si256(below, below) == 0;
  }
  __m256i Controls(const ControlSplats& k) const {
    const __m256i below = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, k.below32), bytes);
    const __m256i other = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, k.del), _mm256_cmpeq_epi8(bytes, k.c1Lead));
    return _mm256_or_si256(below, other);
  }
  static bool AnyControl(const Block32& first, const Block32& second, const ControlSplats& k) {
    const __m256i any = _mm256_or_si256(first.Controls(k), second.Controls(k));
    return _mm256_testz_si256(any, any) == 0;
  }
  static bool AnyControl(const Block32& first, const Block32& second, const Block32& third, const ControlSplats& k) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(first.Controls(k), second.Controls(k)), third.Controls(k));
    return _mm256_testz_si256(any, any) == 0;
  }
  char* StoreCompacted(char* at, std::uint32_t drop, const Splats& k) const {
    // Eight bytes at a time, each group moved together by one shuffle; every store stays within
    // what the block's bytes took.
    const __m256i capitals = Capitals(k);
    const __m128i halves[2] = {_mm256_castsi256_si128(capitals), _mm256_extracti128_si256(capitals, 1)};
    for (std::size_t eighth = 0; eighth < 4; ++eighth) {
      const unsigned left = (drop >> (8 * eighth)) & 0xFF;
      const __m128i half = halves[eighth / 2];
      const __m128i group = (eighth % 2 == 0) ? half : _mm_srli_si128(half, 8);
      const __m128i shuffle = _mm_cvtsi64_si128(static_cast<long long>(kKeptBytes.places[left]));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_shuffle_epi8(group, shuffle));
      at += 8 - static_cast<std::size_t>(__builtin_popcount(left));
    }
    return at;
  }
  std::uint32_t Equal(char c) const {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c))));
  }
  __m256i Capitals(const Splats& k) const {
    // c + 0x80 - 'a', as a signed byte, is below 'z' + 0x81 - 'a' - 256 exactly for 'a'..'z'.
    const __m256i shifted = _mm256_add_epi8(bytes, k.toA);
    const __m256i lower = _mm256_cmpgt_epi8(k.aboveZ, shifted);
    return _mm256_sub_epi8(bytes, _mm256_and_si256(lower, k.caseBit));
  }
  void StoreCapitals(char* at, const Splats& k) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), Capitals(k));
  }
};

}  // namespace

std::size_t SqueezeLinesAvx2(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  return SqueezeInBlocks<Block32>(text, size, state, ends, room);
}

bool AnyControlByteAvx2(const char* text, std::size_t size) { return AnyControlInBlocks<Block32>(text, size); }

}  // namespace tarvelo::bytes
