#pragma once
// The loops of ByteScan.h over blocks of 16 or 32 bytes, written once for every instruction set: a
// source that includes this header gives them its own block type (ByteScan.cpp: SSE2 or SIMD128;
// ByteScanAvx2.cpp, compiled for AVX2: AVX2). Everything here has internal linkage, so that the
// copies compiled for different processors never stand in for each other; for that, too, it calls
// builtins rather than the standard library's inline functions.
//
// A block type holds kSize bytes and has: Load(at); AnyBelow32(k), and AnyBelow32(a, b, k) for
// two; AnyControl(a, b, k) and AnyControl(a, b, c, k) (a byte below 32, 127 or 0xC2 in any of
// them); Equal(c), a bit per byte equal to c; StoreCapitals(at, k), the bytes with a..z in
// capitals; kAll, a bit for every byte; and Splats and ControlSplats, the constants those need
// (`k`), made once before a loop.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bytes/ByteScan.h"

namespace tarvelo::bytes {

#if defined(TARVELO_SCAN_AVX2)
// The AVX2 copies, in ByteScanAvx2.cpp; only for a processor that has AVX2.
std::size_t SqueezeLinesAvx2(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);
bool AnyControlByteAvx2(const char* text, std::size_t size);
#endif

namespace {

// The place of the lowest bit set; `bits` is not 0. (A builtin, not std::countr_zero: see above.)
inline std::size_t LowestBit(std::uint32_t bits) { return static_cast<std::size_t>(__builtin_ctz(bits)); }
inline std::size_t CountBits(std::uint32_t bits) { return static_cast<std::size_t>(__builtin_popcount(bits)); }

// Copies `size` bytes, at most 32, as two moves of a word that may overlap.
inline void CopyUpTo32(char* to, const char* from, std::size_t size) {
  const auto two = [&](auto word) {
    std::memcpy(&word, from, sizeof word);
    decltype(word) tail;
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    std::memcpy(to, &word, sizeof word);
    std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
  };
  struct Sixteen {
    char bytes[16];
  };
  if (size >= 16) {
    two(Sixteen{});
  } else if (size >= 8) {
    two(std::uint64_t{});
  } else if (size >= 4) {
    two(std::uint32_t{});
  } else {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  }
}

// The line ends of a block that holds some, left out: its kept bytes (in capitals) copied to
// text[out, ...) run by run, a line end noted for each CR, and each LF not right after a CR.
// Returns where the kept bytes end; `noted` counts the line ends noted.
template <typename Block>
std::size_t LeaveOutLineEnds(const Block& block, std::uint32_t cr, std::uint32_t drop, bool afterCr, char* text,
                             std::size_t out, std::uint32_t* ends, std::size_t& noted,
                             const typename Block::Splats& k) {
  const std::uint32_t lf = drop & ~cr;
  const std::uint32_t lineEnds = drop & ~(lf & ((cr << 1) | (afterCr ? 1u : 0u)));
  std::uint32_t runs = drop & ~(drop << 1);  // the first byte of each run of line-end bytes
  if constexpr (Block::kCompacts) {
    if ((runs & (runs - 1)) != 0) {  // several runs: all at once
      // A line end stands where the bytes kept before it end.
      for (std::uint32_t left = lineEnds; left != 0; left &= left - 1) {
        const std::size_t at = LowestBit(left);
        ends[noted++] = static_cast<std::uint32_t>(out + at - CountBits(drop & ((1u << at) - 1)));
      }
      return static_cast<std::size_t>(block.StoreCompacted(text + out, drop, k) - text);
    }
  }
  alignas(32) char capitals[Block::kSize];
  block.StoreCapitals(capitals, k);
  if ((runs & (runs - 1)) == 0) {
    // Nearly always one run (a CR LF): the bytes before it are in place with the whole block,
    // those after it follow.
    block.StoreCapitals(text + out, k);
    const std::size_t start = LowestBit(runs);
    const std::uint32_t keptAfter = ~drop & (Block::kAll << start) & Block::kAll;
    const std::size_t stop = keptAfter == 0 ? Block::kSize : LowestBit(keptAfter);
    out += start;
    for (std::uint32_t left = lineEnds; left != 0; left &= left - 1) ends[noted++] = static_cast<std::uint32_t>(out);
    CopyUpTo32(text + out, capitals + stop, Block::kSize - stop);
    return out + (Block::kSize - stop);
  }
  std::size_t from = 0;  // the first byte not yet copied or left out
  // Each run of line-end bytes: the kept bytes before it are copied, its line ends noted.
  do {
    const std::size_t start = LowestBit(runs);
    runs &= runs - 1;
    // The run ends where the next kept byte stands, or with the block.
    const std::uint32_t keptAfter = ~drop & (Block::kAll << start) & Block::kAll;
    const std::size_t stop = keptAfter == 0 ? Block::kSize : LowestBit(keptAfter);
    CopyUpTo32(text + out, capitals + from, start - from);
    out += start - from;
    from = stop;
    const std::uint32_t inRun = (keptAfter - 1) & (Block::kAll << start);  // keptAfter 0: all from start
    for (std::uint32_t left = lineEnds & inRun; left != 0; left &= left - 1) ends[noted++] = static_cast<std::uint32_t>(out);
  } while (runs != 0);
  CopyUpTo32(text + out, capitals + from, Block::kSize - from);
  return out + (Block::kSize - from);
}

template <typename Block>
std::size_t SqueezeInBlocks(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  constexpr std::size_t kSize = Block::kSize;
  std::size_t in = state.in;
  std::size_t out = state.out;
  // Where a CR ended the last block that held one: the byte before `in` is a CR when it is `in`.
  constexpr std::size_t kNowhere = ~std::size_t{0};
  std::size_t afterCrAt = state.afterCr ? in : kNowhere;
  std::size_t noted = 0;
  const typename Block::Splats k;
  for (;;) {
    // Nearly every block holds no control byte at all: it only moves down, in capitals; two at once.
    while (in + 2 * kSize <= size) {
      const Block first = Block::Load(text + in);
      const Block second = Block::Load(text + in + kSize);
      if (Block::AnyBelow32(first, second, k)) {
        // The block below takes the one that holds the control byte, not this loop again.
        if (!first.AnyBelow32(k)) {
          first.StoreCapitals(text + out, k);
          in += kSize;
          out += kSize;
        }
        break;
      }
      first.StoreCapitals(text + out, k);
      second.StoreCapitals(text + out + kSize, k);
      in += 2 * kSize;
      out += 2 * kSize;
    }
    if (in + kSize > size) break;
    const Block block = Block::Load(text + in);
    if (!block.AnyBelow32(k)) {
      block.StoreCapitals(text + out, k);
      in += kSize;
      out += kSize;
      continue;
    }
    if (room - noted < kSize) break;  // a block may hold kSize line ends
    if (block.Equal(26) != 0) break;  // the text ends in this block: the plain loop takes it
    const std::uint32_t cr = block.Equal('\r');
    const std::uint32_t lf = block.Equal('\n');
    const std::uint32_t drop = cr | lf;
    const bool afterCr = afterCrAt == in;
    if (cr != 0 && (cr & (cr - 1)) == 0 && lf == cr << 1 && lf != 0 && in - out >= kSize && in + 2 * kSize <= size) {
      // Nearly always one CR LF, the text already moved down by a block or more, and a block more
      // to read: the block that begins after the CR LF is stored where the CR goes. Its bytes from
      // the next block land in the block just read, never further, and the next block writes them.
      block.StoreCapitals(text + out, k);
      const std::size_t at = LowestBit(cr);
      Block::Load(text + in + at + 2).StoreCapitals(text + out + at, k);
      ends[noted++] = static_cast<std::uint32_t>(out + at);
      out += kSize - 2;
    } else if (drop == 0) {  // tabs and the like
      block.StoreCapitals(text + out, k);
      out += kSize;
    } else {
      out = LeaveOutLineEnds(block, cr, drop, afterCr, text, out, ends, noted, k);
    }
    in += kSize;
    if (((cr >> (kSize - 1)) & 1) != 0) afterCrAt = in;
  }
  state = {in, out, afterCrAt == in, false};
  if (in + kSize <= size && noted > 0) return noted;  // the room is used up: called again
  return noted + SqueezeLinesPlain(text, size, state, ends + noted, room - noted);
}

// Two blocks a test; the last step reads the text's last two blocks, overlapping the ones before:
// no byte-by-byte tail. `size` is at least two blocks.
template <typename Block>
bool AnyControlInBlocks(const char* text, std::size_t size) {
  const typename Block::ControlSplats k;
  if (size <= 3 * Block::kSize) {  // a QSO line: three blocks, the last overlapping, one test
    const Block last = Block::Load(text + size - Block::kSize);
    return Block::AnyControl(Block::Load(text), Block::Load(text + Block::kSize), last, k);
  }
  for (std::size_t at = 0; at + 2 * Block::kSize < size; at += 2 * Block::kSize) {
    if (Block::AnyControl(Block::Load(text + at), Block::Load(text + at + Block::kSize), k)) return true;
  }
  return Block::AnyControl(Block::Load(text + size - 2 * Block::kSize), Block::Load(text + size - Block::kSize), k);
}

}  // namespace
}  // namespace tarvelo::bytes
