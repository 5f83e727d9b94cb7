#pragma once
// The loops that look at every byte of a log, in wide steps: 32 or 16 bytes at once in the
// processor's vector registers (AVX2 where the processor has it, SSE2 on every x86-64, SIMD128 in
// WebAssembly). Each has a Plain twin that goes one byte at a time: the reference it is tested and
// fuzzed against. The ADIF code calls them by what they answer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bytes/WordBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define TARVELO_SCAN_SSE2 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define TARVELO_SCAN_WASM 1
#endif

namespace tarvelo::bytes {

// Which of the twins a caller runs.
enum class Steps { Wide, Plain };

// Bytes that must be readable after the text a wide step looks at; their values do not matter.
inline constexpr std::size_t kScanPadding = 32;

// How far the squeeze of a piece of text has come (SqueezeLines).
struct Squeeze {
  std::size_t in = 0;     // bytes of the piece looked at
  std::size_t out = 0;    // bytes kept: text[0, out), in capitals
  bool afterCr = false;   // the byte before `in` was a CR: an LF at `in` belongs to its line end
  bool endMark = false;   // byte 26 stands at `in`: the text ends there
};

// Squeezes text[state.in, size): a..z become capitals, and every CR and LF is left out, the other
// bytes moving down to text[state.out, ...), up to the first byte 26. For each line end (CR LF, CR
// alone or LF alone) notes ends[k] = state.out at that place: at most `room`, returning how many;
// when the room is used up before the text's end, it stops there, to be called again.
std::size_t SqueezeLines(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);
std::size_t SqueezeLinesPlain(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);
// SqueezeLines in 16-byte steps, as a processor without AVX2 runs it (and WebAssembly): for tests.
std::size_t SqueezeLines16(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);

// Whether text[0, size) holds a byte below 32, 127 or 0xC2 (the lead byte of a UTF-8 C1 code):
// bytes::MayHoldControlCharactersPlain (WordBytes.h) in 32-byte steps.
bool AnyControlByte(const char* text, std::size_t size);

// Whether every byte of text[0, size) is from 32 to 126, so that the text holds no control byte
// (AnyControlByte is false for it): for a QSO line, of nearly always printable ASCII alone.
inline bool AllPrintableAsciiPlain(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code < 32 || code > 126) return false;
  }
  return true;
}
// AllPrintableAsciiPlain for a text of 16 bytes or more.
inline bool AllPrintableAscii(const char* text, std::size_t size);

// Bit i set where text[i], of the 16 bytes from `text`, is "<", ":" or ">": where a tag's name or
// its length may end. All 16 must be readable.
inline std::uint32_t TagStops16Plain(const char* text) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (text[i] == '<' || text[i] == ':' || text[i] == '>') bits |= std::uint32_t{1} << i;
  }
  return bits;
}

// Bit i set where text[i] == pattern[i], of the 16 bytes of each; for Equal16Aligned, `pattern`
// is 16-byte aligned.
inline std::uint32_t Equal16Plain(const char* text, const char* pattern) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (text[i] == pattern[i]) bits |= std::uint32_t{1} << i;
  }
  return bits;
}

// Bit i set where text[i], of the 16 bytes from `text`, is a digit. All 16 must be readable.
inline std::uint32_t DigitBits16Plain(const char* text) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (text[i] >= '0' && text[i] <= '9') bits |= std::uint32_t{1} << i;
  }
  return bits;
}
[[gnu::always_inline]] inline std::uint32_t DigitBits16(const char* text);

// Whether every character of `call` is A-Z, 0-9 or "/".
inline bool AllCallCharactersPlain(std::string_view call) {
  for (const char c : call) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) return false;
  }
  return true;
}
// AllCallCharactersPlain in one 16-byte step, for a call of 1 to 16 characters.
inline bool AllCallCharacters(std::string_view call);
// AllCallCharacters for a call followed by what makes 16 readable bytes from its start.
[[gnu::always_inline]] inline bool AllCallCharactersInRoom16(std::string_view call);

// The runs of characters above code 32 in `text`, of at most 16 characters (CountWordsPlain).
inline std::size_t CountWords16Plain(std::string_view text) { return CountWordsPlain(text); }
// CountWords16 for a text followed by what makes 16 readable bytes from its start.
[[gnu::always_inline]] inline std::size_t CountWordsInRoom16(std::string_view text);

// The words of a text whose bytes above 32 are the first `size` bits of `above`.
[[gnu::always_inline]] inline std::size_t WordsOfBits16(std::uint32_t above, std::size_t size);

// The number of bits set in `bits`, a bit trick (no instruction for it on every processor).
inline std::size_t CountBits16(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x5555);
  bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
  bits = (bits + (bits >> 4)) & 0x0F0F;
  return (bits + (bits >> 8)) & 0x1F;
}

#if defined(TARVELO_SCAN_SSE2)
inline std::uint32_t TagStops16(const char* text) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  // ":" and ">" differ only in bit 2: one compare after setting it finds both.
  const __m128i colonOrClose = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(4)), _mm_set1_epi8('>'));
  const __m128i open = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(colonOrClose, open)));
}
inline std::uint32_t Equal16(const char* text, const char* pattern) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
}
inline std::uint32_t Equal16Aligned(const char* text, const char* pattern) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
}
inline std::size_t CountWordsInRoom16(std::string_view text) {
  const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
  // Above 32 where min(c, 32) is not c.
  const auto atMost32 = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chars, _mm_set1_epi8(32)), chars)));
  return WordsOfBits16(~atMost32, text.size());
}
inline std::uint32_t DigitBits16(const char* text) {
  const __m128i fromZero = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), _mm_set1_epi8('0'));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero)));
}
inline bool AllCallCharactersInRoom16(std::string_view call) {
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(call.data()));
  // c - 'A' is at most 25, and c - '/' at most 10, as bytes without sign, for A-Z and for / and 0-9.
  const __m128i fromA = _mm_sub_epi8(text, _mm_set1_epi8('A'));
  const __m128i fromSlash = _mm_sub_epi8(text, _mm_set1_epi8('/'));
  const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(fromSlash, _mm_set1_epi8(10)), fromSlash);
  const auto good = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(letter, digit)));
  const std::uint32_t wanted = (std::uint32_t{1} << call.size()) - 1;
  return (good & wanted) == wanted;
}
[[gnu::always_inline]] inline bool AllPrintableAscii(const char* text, std::size_t size) {
  // One more than the byte, as a signed byte, is above 32 for the bytes from 32 to 126 alone.
  const __m128i one = _mm_set1_epi8(1);
  const __m128i blank = _mm_set1_epi8(32);
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
  __m128i all = _mm_cmpgt_epi8(_mm_add_epi8(tail, one), blank);
  std::size_t at = 0;
  for (; at + 32 < size; at += 32) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 16));
    all = _mm_and_si128(all, _mm_and_si128(_mm_cmpgt_epi8(_mm_add_epi8(first, one), blank),
                                           _mm_cmpgt_epi8(_mm_add_epi8(second, one), blank)));
  }
  if (at + 16 < size) {
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    all = _mm_and_si128(all, _mm_cmpgt_epi8(_mm_add_epi8(last, one), blank));
  }
  return _mm_movemask_epi8(all) == 0xFFFF;
}
#elif defined(TARVELO_SCAN_WASM)
[[gnu::always_inline]] inline bool AllPrintableAscii(const char* text, std::size_t size) {
  const auto inside = [](const char* at) {
    return wasm_i8x16_gt(wasm_i8x16_add(wasm_v128_load(at), wasm_i8x16_splat(1)), wasm_i8x16_splat(32));
  };
  v128_t all = inside(text + size - 16);
  std::size_t at = 0;
  for (; at + 32 < size; at += 32) all = wasm_v128_and(all, wasm_v128_and(inside(text + at), inside(text + at + 16)));
  if (at + 16 < size) all = wasm_v128_and(all, inside(text + at));
  return wasm_i8x16_all_true(all);
}
inline std::uint32_t TagStops16(const char* text) {
  const v128_t bytes = wasm_v128_load(text);
  const v128_t colonOrClose = wasm_i8x16_eq(wasm_v128_or(bytes, wasm_i8x16_splat(4)), wasm_i8x16_splat('>'));
  const v128_t open = wasm_i8x16_eq(bytes, wasm_i8x16_splat('<'));
  return wasm_i8x16_bitmask(wasm_v128_or(colonOrClose, open));
}
inline std::uint32_t Equal16(const char* text, const char* pattern) {
  return wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(text), wasm_v128_load(pattern)));
}
inline std::uint32_t Equal16Aligned(const char* text, const char* pattern) { return Equal16(text, pattern); }
inline std::size_t CountWordsInRoom16(std::string_view text) {
  return WordsOfBits16(wasm_i8x16_bitmask(wasm_u8x16_gt(wasm_v128_load(text.data()), wasm_u8x16_splat(32))),
                       text.size());
}
inline std::uint32_t DigitBits16(const char* text) {
  return wasm_i8x16_bitmask(wasm_u8x16_lt(wasm_i8x16_sub(wasm_v128_load(text), wasm_i8x16_splat('0')), wasm_u8x16_splat(10)));
}
inline bool AllCallCharactersInRoom16(std::string_view call) {
  const v128_t text = wasm_v128_load(call.data());
  const v128_t letter = wasm_u8x16_lt(wasm_i8x16_sub(text, wasm_i8x16_splat('A')), wasm_u8x16_splat(26));
  const v128_t digit = wasm_u8x16_lt(wasm_i8x16_sub(text, wasm_i8x16_splat('/')), wasm_u8x16_splat(11));
  const std::uint32_t good = wasm_i8x16_bitmask(wasm_v128_or(letter, digit));
  const std::uint32_t wanted = (std::uint32_t{1} << call.size()) - 1;
  return (good & wanted) == wanted;
}
#else
inline bool AllPrintableAscii(const char* text, std::size_t size) { return AllPrintableAsciiPlain(text, size); }
inline std::uint32_t TagStops16(const char* text) { return TagStops16Plain(text); }
inline std::uint32_t Equal16(const char* text, const char* pattern) { return Equal16Plain(text, pattern); }
inline std::uint32_t Equal16Aligned(const char* text, const char* pattern) { return Equal16Plain(text, pattern); }
inline std::uint32_t DigitBits16(const char* text) { return DigitBits16Plain(text); }
inline bool AllCallCharactersInRoom16(std::string_view call) { return AllCallCharactersPlain(call); }
inline std::size_t CountWordsInRoom16(std::string_view text) { return CountWords16Plain(text); }
#endif

inline bool AllCallCharacters(std::string_view call) {
  // Copied into 16 bytes (in words that stay inside the call), zeros after it.
  alignas(16) char bytes[16] = {};
  CopySmall(bytes, call.data(), call.size() < 16 ? call.size() : 16);
  return AllCallCharactersInRoom16({bytes, call.size()});
}

inline std::size_t CountWords16(std::string_view text) {
  // Copied into 16 bytes (in words that stay inside the text), zeros after it.
  alignas(16) char bytes[16] = {};
  CopySmall(bytes, text.data(), text.size() < 16 ? text.size() : 16);
  return CountWordsInRoom16({bytes, text.size()});
}

[[gnu::always_inline]] inline std::size_t WordsOfBits16(std::uint32_t above, std::size_t size) {
  above &= (std::uint32_t{1} << size) - 1;
  const std::uint32_t starts = above & ~(above << 1);
  return (starts & (starts - 1)) == 0 ? (starts != 0 ? 1 : 0) : CountBits16(starts);
}

}  // namespace tarvelo::bytes
