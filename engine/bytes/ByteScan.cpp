/*
 * Picks the widest steps that the build, the processor and the text's length allow: AVX2 copies,
 * 16-byte blocks or single bytes. Text is rewritten in place and never grows. A squeeze keeps its
 * progress in the caller's Squeeze, so the block loop can hand its tail to SqueezeLinesPlain, and
 * a full `ends` can be resumed.
 */
#include "bytes/ByteScan.h"

#include "bytes/BlockLoops.h"
#include "text/Text.h"

namespace tarvelo::bytes {

#if defined(TARVELO_SCAN_AVX2)
// The AVX2 copies, in ByteScanAvx2.cpp; only for a processor that has AVX2.
std::size_t SqueezeLinesAvx2(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);
bool AnyControlByteAvx2(const char* text, std::size_t size);
void CapitalsInPlaceAvx2(char* text, std::size_t size);
#endif

namespace {

#if defined(TARVELO_SCAN_AVX2)
bool HasAvx2() {
  // Asked of the processor once, at the first call.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

std::size_t SqueezeLinesPlain(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  std::size_t noted = 0;
  for (; state.in < size; ++state.in) {
    const char c = text[state.in];
    if (c == kEndMark) {
      state.endMark = true;
      break;
    }
    if (c != '\r' && c != '\n') {
      state.afterCr = false;
      // `out` never passes `in`, so no unread byte is overwritten.
      text[state.out++] = UpperChar(c);
      continue;
    }
    // "A\r\nB" notes 1 at the CR, skips the LF, and B lands at text[1].
    const bool partOfCrLf = c == '\n' && state.afterCr;
    if (!partOfCrLf) {
      // Stops before `in` or `afterCr` changes, so the next call meets this same line end again.
      if (noted == room) break;
      ends[noted++] = static_cast<std::uint32_t>(state.out);
    }
    state.afterCr = c == '\r';
  }
  return noted;
}

std::size_t SqueezeLines(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
#if defined(TARVELO_SCAN_AVX2)
  if (HasAvx2()) return SqueezeLinesAvx2(text, size, state, ends, room);
#endif
  return SqueezeInBlocks<Block16>(text, size, state, ends, room);
}

bool AnyControlByte(const char* text, std::size_t size) {
#if defined(TARVELO_SCAN_AVX2)
  // AnyControlInBlocks needs two blocks: 64 bytes here, 32 below.
  if (size >= 64 && HasAvx2()) return AnyControlByteAvx2(text, size);
#endif
  if (size >= 2 * Block16::kSize) return AnyControlInBlocks<Block16>(text, size);
  return MayHoldControlCharactersPlain({text, size});
}

void CapitalsInPlace(char* text, std::size_t size) {
#if defined(TARVELO_SCAN_AVX2)
  if (size >= 32 && HasAvx2()) return CapitalsInPlaceAvx2(text, size);
#endif
  CapitalsInBlocks<Block16>(text, size);
}

}  // namespace tarvelo::bytes
