#pragma once
// The steps of one block type, each of a block from `text` (all its bytes readable), and its
// loops, for the tests to check every block type this processor runs against the plain references.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bytes/BlockLoops.h"

namespace tarvelo::bytes {

struct BlockType {
  const char* name;
  std::size_t size;  // of a block: 16 or 32 bytes
  std::uint32_t (*tagStops)(const char* text);
  std::uint32_t (*digits)(const char* text);
  std::uint32_t (*callCharacters)(const char* text);
  std::uint32_t (*aboveBlank)(const char* text);
  std::uint32_t (*controls)(const char* text);
  std::uint32_t (*equal)(const char* text, const char* pattern);
  void (*capitals)(const char* text, char* to);
  bool (*allPrintable)(const char* text, std::size_t size);  // of a block or more
  bool (*anyControl)(const char* text, std::size_t size);    // of two blocks or more
  void (*capitalsInPlace)(char* text, std::size_t size);
  std::size_t (*squeezeLines)(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);
};

// The steps and loops of `Block`, under `name`.
template <typename Block>
BlockType BlockTypeOf(const char* name) {
  return {
      name,
      Block::kSize,
      [](const char* text) { return TagStopBits(Block::Load(text)); },
      [](const char* text) { return DigitBits(Block::Load(text)); },
      [](const char* text) { return CallCharacterBits(Block::Load(text)); },
      [](const char* text) { return AboveBlankBits(Block::Load(text)); },
      [](const char* text) { return Controls(Block::Load(text), ControlSplats<Block>{}).Bits(); },
      [](const char* text, const char* pattern) {
        return Block::Equal(Block::Load(text), Block::Load(pattern)).Bits();
      },
      [](const char* text, char* to) { Capitals(Block::Load(text), Splats<Block>{}).Store(to); },
      [](const char* text, std::size_t size) { return AllPrintableInBlocks<Block>(text, size); },
      [](const char* text, std::size_t size) { return AnyControlInBlocks<Block>(text, size); },
      [](char* text, std::size_t size) { CapitalsInBlocks<Block>(text, size); },
      [](char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room) {
        return SqueezeInBlocks<Block>(text, size, state, ends, room);
      },
  };
}


// The block types this processor runs: the portable one, the build's 16-byte one, and AVX2's when
// the program has it and the processor too.
std::vector<BlockType> BlockTypesHere();

#if defined(TARVELO_SCAN_AVX2)
// AVX2's, in BlockTypesAvx2.cpp, the one test source compiled for AVX2.
BlockType BlockTypeAvx2();
#endif

}  // namespace tarvelo::bytes
