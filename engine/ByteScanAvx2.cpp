// The loops of ByteBlocks.h in 32-byte steps. This source alone is compiled for AVX2, and is called
// only when the processor has it; so it uses nothing but its own code and the intrinsics (no inline
// function of another header, whose copy compiled here might be taken for the program's).

#include <immintrin.h>

#include "ByteBlocks.h"

namespace tarvelo::bytes {
namespace {

struct Block32 {
  static constexpr std::size_t kSize = 32;
  static constexpr std::uint32_t kAll = 0xFFFFFFFF;
  // The constant registers, made once where a loop begins. The empty asm hides their values, so
  // that the compiler keeps them in registers instead of making them anew in every step.
  struct Splats {
    Splats() { asm("" : "+x"(below32), "+x"(a), "+x"(z), "+x"(caseBit)); }
    __m256i below32 = _mm256_set1_epi8(31);
    __m256i a = _mm256_set1_epi8('a');
    __m256i z = _mm256_set1_epi8(25);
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
  std::uint32_t Equal(char c) const {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c))));
  }
  void StoreCapitals(char* at, const Splats& k) const {
    // c - 'a' is at most 25, as a byte without sign, exactly for 'a'..'z'.
    const __m256i fromA = _mm256_sub_epi8(bytes, k.a);
    const __m256i lower = _mm256_cmpeq_epi8(_mm256_min_epu8(fromA, k.z), fromA);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_sub_epi8(bytes, _mm256_and_si256(lower, k.caseBit)));
  }
};

}  // namespace

std::size_t SqueezeLinesAvx2(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  return SqueezeInBlocks<Block32>(text, size, state, ends, room);
}

bool AnyControlByteAvx2(const char* text, std::size_t size) { return AnyControlInBlocks<Block32>(text, size); }

}  // namespace tarvelo::bytes
