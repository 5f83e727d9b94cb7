#pragma once
// The loops of ByteScan.h over blocks, written once for every block type (ByteBlocks.h): a source
// that includes this header gives them its own block type (ByteScan.cpp: the build's 16-byte one;
// ByteScanAvx2.cpp, compiled for AVX2: AVX2's; the tests: every one the processor runs).

#include <cstddef>
#include <cstdint>

#include "bytes/Bits.h"
#include "bytes/ByteBlocks.h"
#include "bytes/ByteScan.h"
#include "bytes/WordBytes.h"

namespace tarvelo::bytes {

// The line ends of a block that holds some, left out: its kept bytes (in capitals) copied to
// text[out, ...) run by run, a line end noted for each CR, and each LF not right after a CR.
// Returns where the kept bytes end; `noted` counts the line ends noted.
template <typename Block>
std::size_t LeaveOutLineEnds(Block block, std::uint32_t cr, std::uint32_t drop, bool afterCr, char* text,
                             std::size_t out, std::uint32_t* ends, std::size_t& noted, const Splats<Block>& k) {
  const std::uint32_t lf = drop & ~cr;
  const std::uint32_t lineEnds = drop & ~(lf & ((cr << 1) | (afterCr ? 1u : 0u)));
  std::uint32_t runs = drop & ~(drop << 1);  // the first byte of each run of line-end bytes
  const Block capitals = Capitals(block, k);
  if constexpr (Block::kCompacts) {
    if ((runs & (runs - 1)) != 0) {  // several runs: all at once
      // A line end stands where the bytes kept before it end.
      for (std::uint32_t left = lineEnds; left != 0; left &= left - 1) {
        const std::size_t at = LowestBit(left);
        ends[noted++] = static_cast<std::uint32_t>(out + at - CountBits(drop & ((1u << at) - 1)));
      }
      return static_cast<std::size_t>(Block::StoreCompacted(capitals, text + out, drop) - text);
    }
  }
  alignas(Block::kSize) char kept[Block::kSize];
  capitals.Store(kept);
  if ((runs & (runs - 1)) == 0) {
    // Nearly always one run (a CR LF): the bytes before it are in place with the whole block,
    // those after it follow.
    capitals.Store(text + out);
    const std::size_t start = LowestBit(runs);
    const std::uint32_t keptAfter = ~drop & (Block::kAll << start) & Block::kAll;
    const std::size_t stop = keptAfter == 0 ? Block::kSize : LowestBit(keptAfter);
    out += start;
    for (std::uint32_t left = lineEnds; left != 0; left &= left - 1) ends[noted++] = static_cast<std::uint32_t>(out);
    CopyAtMost32(text + out, kept + stop, Block::kSize - stop);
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
    CopyAtMost32(text + out, kept + from, start - from);
    out += start - from;
    from = stop;
    const std::uint32_t inRun = (keptAfter - 1) & (Block::kAll << start);  // keptAfter 0: all from start
    for (std::uint32_t left = lineEnds & inRun; left != 0; left &= left - 1) ends[noted++] = static_cast<std::uint32_t>(out);
  } while (runs != 0);
  CopyAtMost32(text + out, kept + from, Block::kSize - from);
  return out + (Block::kSize - from);
}

// SqueezeLines in blocks; the text's last bytes, less than a block, and a block that holds the end
// mark, are left to SqueezeLinesPlain.
template <typename Block>
std::size_t SqueezeInBlocks(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
  constexpr std::size_t kSize = Block::kSize;
  constexpr std::size_t kCrLf = 2;
  std::size_t in = state.in;
  std::size_t out = state.out;
  // Where a CR ended the last block that held one: the byte before `in` is a CR when it is `in`.
  constexpr std::size_t kNowhere = ~std::size_t{0};
  std::size_t afterCrAt = state.afterCr ? in : kNowhere;
  std::size_t noted = 0;
  const Splats<Block> k;
  for (;;) {
    // Nearly every block holds no control byte at all: it only moves down, in capitals; two at once.
    while (in + 2 * kSize <= size) {
      const Block first = Block::Load(text + in);
      const Block second = Block::Load(text + in + kSize);
      if (AnyBelow32(first, second, k)) {
        // The block below takes the one that holds the control byte, not this loop again.
        if (!Below32(first, k).Any()) {
          Capitals(first, k).Store(text + out);
          in += kSize;
          out += kSize;
        }
        break;
      }
      Capitals(first, k).Store(text + out);
      Capitals(second, k).Store(text + out + kSize);
      in += 2 * kSize;
      out += 2 * kSize;
    }
    if (in + kSize > size) break;
    const Block block = Block::Load(text + in);
    if (!Below32(block, k).Any()) {
      Capitals(block, k).Store(text + out);
      in += kSize;
      out += kSize;
      continue;
    }
    if (room - noted < kSize) break;  // a block may hold kSize line ends
    if (EqualBits(block, kEndMark) != 0) break;  // the text ends in this block: the plain loop takes it
    const std::uint32_t cr = EqualBits(block, '\r');
    const std::uint32_t lf = EqualBits(block, '\n');
    const std::uint32_t drop = cr | lf;
    const bool afterCr = afterCrAt == in;
    if (cr != 0 && (cr & (cr - 1)) == 0 && lf == cr << 1 && lf != 0 && in - out >= kSize && in + 2 * kSize <= size) {
      // Nearly always one CR LF, the text already moved down by a block or more, and a block more
      // to read: the block that begins after the CR LF is stored where the CR goes. Its bytes from
      // the next block land in the block just read, never further, and the next block writes them.
      Capitals(block, k).Store(text + out);
      const std::size_t at = LowestBit(cr);
      Capitals(Block::Load(text + in + at + kCrLf), k).Store(text + out + at);
      ends[noted++] = static_cast<std::uint32_t>(out + at);
      out += kSize - kCrLf;
    } else if (drop == 0) {  // tabs and the like
      Capitals(block, k).Store(text + out);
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

// AnyControlByte in blocks, two a test; the last step reads the text's last two blocks, overlapping
// the ones before: no byte-by-byte tail. `size` is at least two blocks.
template <typename Block>
bool AnyControlInBlocks(const char* text, std::size_t size) {
  constexpr std::size_t kSize = Block::kSize;
  const ControlSplats<Block> k;
  const auto any = [&](std::size_t first, std::size_t second) {
    return Block::Or(Controls(Block::Load(text + first), k), Controls(Block::Load(text + second), k));
  };
  if (size <= 3 * kSize) {  // a QSO line: three blocks, the last overlapping, one test
    return Block::Or(any(0, kSize), Controls(Block::Load(text + size - kSize), k)).Any();
  }
  for (std::size_t at = 0; at + 2 * kSize < size; at += 2 * kSize) {
    if (any(at, at + kSize).Any()) return true;
  }
  return any(size - 2 * kSize, size - kSize).Any();
}

// CapitalsInPlace in blocks, the last overlapping the ones before (capitals stay capitals); a text
// shorter than a block byte by byte.
template <typename Block>
void CapitalsInBlocks(char* text, std::size_t size) {
  if (size < Block::kSize) {
    for (std::size_t i = 0; i < size; ++i) {
      if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - kCaseBit);
    }
    return;
  }
  const Splats<Block> k;
  for (std::size_t at = 0; at + Block::kSize < size; at += Block::kSize) {
    Capitals(Block::Load(text + at), k).Store(text + at);
  }
  Capitals(Block::Load(text + size - Block::kSize), k).Store(text + size - Block::kSize);
}

}  // namespace tarvelo::bytes
