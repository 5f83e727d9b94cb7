#include "bytes/ByteScan.h"

#include "bytes/ByteBlocks.h"
#include "text/Text.h"

namespace tarvelo::bytes {
namespace {

#if defined(TARVELO_SCAN_SSE2)
struct Block16 {
  static constexpr std::size_t kSize = 16;
  static constexpr std::uint32_t kAll = 0xFFFF;
  static constexpr bool kCompacts = false;  // SSE2 has no byte shuffle
  // The constant registers, made once where a loop begins. The empty asm hides their values, so
  // that the compiler keeps them in registers instead of making them anew in every step.
  struct Splats {
    Splats() { asm("" : "+x"(below32), "+x"(toA), "+x"(aboveZ), "+x"(caseBit)); }
    __m128i below32 = _mm_set1_epi8(31);
    __m128i toA = _mm_set1_epi8(static_cast<char>(0x80 - 'a'));
    __m128i aboveZ = _mm_set1_epi8(static_cast<char>(0x80 - 'a' + 'z' - 256 + 1));
    __m128i caseBit = _mm_set1_epi8(32);
  };
  struct ControlSplats {
    __m128i below32 = _mm_set1_epi8(31);
  };
  __m128i bytes;

  static Block16 Load(const char* at) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))}; }
  static std::uint32_t Mask(__m128i matches) { return static_cast<std::uint32_t>(_mm_movemask_epi8(matches)); }
  __m128i Below32(const Splats& k) const { return _mm_cmpeq_epi8(_mm_min_epu8(bytes, k.below32), bytes); }
  bool AnyBelow32(const Splats& k) const { return Mask(Below32(k)) != 0; }
  static bool AnyBelow32(const Block16& first, const Block16& second, const Splats& k) {
    return Mask(_mm_or_si128(first.Below32(k), second.Below32(k))) != 0;
  }
  __m128i Controls(const ControlSplats& k) const {
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(127)),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC2))));
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, k.below32), bytes), other);
  }
  static bool AnyControl(const Block16& first, const Block16& second, const ControlSplats& k) {
    return Mask(_mm_or_si128(first.Controls(k), second.Controls(k))) != 0;
  }
  static bool AnyControl(const Block16& first, const Block16& second, const Block16& third, const ControlSplats& k) {
    return Mask(_mm_or_si128(_mm_or_si128(first.Controls(k), second.Controls(k)), third.Controls(k))) != 0;
  }
  std::uint32_t Equal(char c) const { return Mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))); }
  void StoreCapitals(char* at, const Splats& k) const {
    // c + 0x80 - 'a', as a signed byte, is below 'z' + 0x81 - 'a' - 256 exactly for 'a'..'z'.
    const __m128i lower = _mm_cmpgt_epi8(k.aboveZ, _mm_add_epi8(bytes, k.toA));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi8(bytes, _mm_and_si128(lower, k.caseBit)));
  }
};
#define TARVELO_SCAN_BLOCK16 1
#elif defined(TARVELO_SCAN_WASM)
struct Block16 {
  static constexpr std::size_t kSize = 16;
  static constexpr std::uint32_t kAll = 0xFFFF;
  static constexpr bool kCompacts = false;
  struct Splats {
    v128_t below = wasm_u8x16_splat(32);
    v128_t a = wasm_u8x16_splat('a');
    v128_t letters = wasm_u8x16_splat(26);
    v128_t caseBit = wasm_u8x16_splat(32);
  };
  struct ControlSplats {
    v128_t below = wasm_u8x16_splat(32);
  };
  v128_t bytes;

  static Block16 Load(const char* at) { return {wasm_v128_load(at)}; }
  v128_t Below32(const Splats& k) const { return wasm_u8x16_lt(bytes, k.below); }
  bool AnyBelow32(const Splats& k) const { return wasm_v128_any_true(Below32(k)); }
  static bool AnyBelow32(const Block16& first, const Block16& second, const Splats& k) {
    return wasm_v128_any_true(wasm_v128_or(first.Below32(k), second.Below32(k)));
  }
  v128_t Controls(const ControlSplats& k) const {
    const v128_t other = wasm_v128_or(wasm_i8x16_eq(bytes, wasm_u8x16_splat(127)), wasm_i8x16_eq(bytes, wasm_u8x16_splat(0xC2)));
    return wasm_v128_or(wasm_u8x16_lt(bytes, k.below), other);
  }
  static bool AnyControl(const Block16& first, const Block16& second, const ControlSplats& k) {
    return wasm_v128_any_true(wasm_v128_or(first.Controls(k), second.Controls(k)));
  }
  static bool AnyControl(const Block16& first, const Block16& second, const Block16& third, const ControlSplats& k) {
    return wasm_v128_any_true(wasm_v128_or(wasm_v128_or(first.Controls(k), second.Controls(k)), third.Controls(k)));
  }
  std::uint32_t Equal(char c) const { return wasm_i8x16_bitmask(wasm_i8x16_eq(bytes, wasm_i8x16_splat(c))); }
  void StoreCapitals(char* at, const Splats& k) const {
    const v128_t lower = wasm_u8x16_lt(wasm_i8x16_sub(bytes, k.a), k.letters);
    wasm_v128_store(at, wasm_i8x16_sub(bytes, wasm_v128_and(lower, k.caseBit)));
  }
};
#define TARVELO_SCAN_BLOCK16 1
#endif

#if defined(TARVELO_SCAN_AVX2)
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

std::size_t SqueezeLinesPlain(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  std::size_t noted = 0;
  for (; state.in < size; ++state.in) {
    const char c = text[state.in];
    if (c == 26) {
      state.endMark = true;
      break;
    }
    if (c != '\r' && c != '\n') {
      state.afterCr = false;
      text[state.out++] = UpperChar(c);
      continue;
    }
    const bool partOfCrLf = c == '\n' && state.afterCr;
    if (!partOfCrLf) {
      if (noted == room) break;
      ends[noted++] = static_cast<std::uint32_t>(state.out);
    }
    state.afterCr = c == '\r';
  }
  return noted;
}

std::size_t SqueezeLines16(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
#if defined(TARVELO_SCAN_BLOCK16)
  return SqueezeInBlocks<Block16>(text, size, state, ends, room);
#else
  return SqueezeLinesPlain(text, size, state, ends, room);
#endif
}

std::size_t SqueezeLines(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
#if defined(TARVELO_SCAN_AVX2)
  if (HasAvx2()) return SqueezeLinesAvx2(text, size, state, ends, room);
#endif
  return SqueezeLines16(text, size, state, ends, room);
}

bool AnyControlByte(const char* text, std::size_t size) {
#if defined(TARVELO_SCAN_AVX2)
  if (size >= 64 && HasAvx2()) return AnyControlByteAvx2(text, size);
#endif
#if defined(TARVELO_SCAN_BLOCK16)
  if (size >= 32) return AnyControlInBlocks<Block16>(text, size);
#endif
  for (std::size_t i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code < 32 || code == 127 || code == 0xC2) return true;
  }
  return false;
}

}  // namespace tarvelo::bytes
