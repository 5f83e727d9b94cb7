#include "ByteMarks.h"

// Not on Windows: GCC there does not align the stack for the 32-byte registers AVX2 spills.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#include <immintrin.h>
#define TARVELO_MARKS_AVX2 1
#endif

namespace tarvelo::bytes {
namespace {

std::size_t AppendLineBytes(const char* text, std::size_t from, std::size_t to, std::vector<std::uint32_t>& at) {
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == 26) return i;
    if (text[i] == '\r' || text[i] == '\n') at.push_back(static_cast<std::uint32_t>(i));
  }
  return to;
}

#ifdef TARVELO_MARKS_AVX2
// 32 bytes of a block: compares give a byte of all ones per match, movemask gathers their top bits.
__attribute__((target("avx2"))) inline void MarkHalf(char* at, std::uint32_t& openBits, std::uint32_t& stopBits) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  // c - 'a' + 128 (wrapping) is below -128 + 26 as a signed byte exactly for 'a'..'z'.
  const __m256i lower = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + 26)),
                                          _mm256_add_epi8(bytes, _mm256_set1_epi8(static_cast<char>(128 - 'a'))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                      _mm256_sub_epi8(bytes, _mm256_and_si256(lower, _mm256_set1_epi8(32))));
  const __m256i open = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('<'));
  openBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(open));
  const __m256i close = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(':')),
                                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('>')));
  stopBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(open, close)));
}

__attribute__((target("avx2"))) void MarkBufferAvx2(char* text, std::size_t size, const Marks& marks) {
  const std::size_t words = MarkWords(size);
  for (std::size_t word = 0; word < words; ++word) {
    char* block = text + word * kMarkBlock;
    std::uint32_t openLow, openHigh, stopLow, stopHigh;
    MarkHalf(block, openLow, stopLow);
    MarkHalf(block + 32, openHigh, stopHigh);
    marks.opens[word] = openLow | std::uint64_t{openHigh} << 32;
    marks.stops[word] = stopLow | std::uint64_t{stopHigh} << 32;
  }
}

__attribute__((target("avx2"))) std::size_t FindLineBytesAvx2(const char* text, std::size_t size,
                                                               std::vector<std::uint32_t>& at) {
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
    const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')),
                                         _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')));
    const __m256i mark = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(26));
    if (_mm256_movemask_epi8(_mm256_or_si256(ends, mark)) == 0) continue;
    if (_mm256_movemask_epi8(mark) != 0) return AppendLineBytes(text, i, size, at);
    for (auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(ends)); bits != 0; bits &= bits - 1) {
      at.push_back(static_cast<std::uint32_t>(i + static_cast<std::size_t>(std::countr_zero(bits))));
    }
  }
  return AppendLineBytes(text, i, size, at);
}

// Whether the 32 bytes at `at` hold a control byte.
__attribute__((target("avx2"))) inline bool ControlIn32(const char* at) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  // Below 32 as unsigned: the signed compare after flipping the top bit.
  const __m256i flipped = _mm256_xor_si256(bytes, _mm256_set1_epi8(static_cast<char>(0x80)));
  const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 32)), flipped);
  const __m256i other = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(127)),
                                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0xC2))));
  return _mm256_movemask_epi8(_mm256_or_si256(below, other)) != 0;
}

// The last step reads the text's last 32 bytes, overlapping the one before: no byte-by-byte tail.
__attribute__((target("avx2"))) bool AnyControlByteAvx2(const char* text, std::size_t size) {
  for (std::size_t at = 0; at + 32 < size; at += 32) {
    if (ControlIn32(text + at)) return true;
  }
  return ControlIn32(text + size - 32);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void MarkBufferPlain(char* text, std::size_t size, const Marks& marks) {
  const std::size_t words = MarkWords(size);
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t openBits = 0;
    std::uint64_t stopBits = 0;
    for (std::size_t i = 0; i < kMarkBlock; ++i) {
      const std::size_t at = word * kMarkBlock + i;
      const char c = text[at];
      if (c >= 'a' && c <= 'z') text[at] = static_cast<char>(c - 32);
      if (c == '<') openBits |= std::uint64_t{1} << i;
      if (c == '<' || c == ':' || c == '>') stopBits |= std::uint64_t{1} << i;
    }
    marks.opens[word] = openBits;
    marks.stops[word] = stopBits;
  }
}

bool AnyControlByte(const char* text, std::size_t size) {
#ifdef TARVELO_MARKS_AVX2
  if (size >= 32 && HasAvx2()) return AnyControlByteAvx2(text, size);
#endif
  for (std::size_t i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code < 32 || code == 127 || code == 0xC2) return true;
  }
  return false;
}

std::size_t FindLineBytesPlain(const char* text, std::size_t size, std::vector<std::uint32_t>& at) {
  return AppendLineBytes(text, 0, size, at);
}

std::size_t FindLineBytes(const char* text, std::size_t size, std::vector<std::uint32_t>& at) {
#ifdef TARVELO_MARKS_AVX2
  if (HasAvx2()) return FindLineBytesAvx2(text, size, at);
#endif
  return FindLineBytesPlain(text, size, at);
}

void MarkBuffer(char* text, std::size_t size, const Marks& marks) {
#ifdef TARVELO_MARKS_AVX2
  if (HasAvx2()) {
    MarkBufferAvx2(text, size, marks);
    return;
  }
#endif
  MarkBufferPlain(text, size, marks);
}

}  // namespace tarvelo::bytes
