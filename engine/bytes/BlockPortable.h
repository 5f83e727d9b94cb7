#pragma once
// A 16-byte block in plain C++, one byte at a time: ByteBlocks.h's API for a processor without
// another, and a block type the tests run on every machine.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarvelo::bytes {

struct BlockPortable {
  static constexpr std::size_t kSize = 16;
  static constexpr std::uint32_t kAll = 0xFFFF;
  static constexpr bool kCompacts = false;
  unsigned char bytes[kSize];

  static BlockPortable Load(const char* at) {
    BlockPortable block;
    std::memcpy(block.bytes, at, kSize);
    return block;
  }
  static BlockPortable LoadAligned(const char* at) { return Load(at); }
  void Store(char* at) const { std::memcpy(at, bytes, kSize); }
  static BlockPortable Splat(char c) {
    BlockPortable block;
    std::memset(block.bytes, static_cast<unsigned char>(c), kSize);
    return block;
  }
  static void Pin(BlockPortable&) {}

  static BlockPortable Or(BlockPortable a, BlockPortable b) { return Each(a, b, [](int x, int y) { return x | y; }); }
  static BlockPortable And(BlockPortable a, BlockPortable b) { return Each(a, b, [](int x, int y) { return x & y; }); }
  static BlockPortable Add(BlockPortable a, BlockPortable b) { return Each(a, b, [](int x, int y) { return x + y; }); }
  static BlockPortable Sub(BlockPortable a, BlockPortable b) { return Each(a, b, [](int x, int y) { return x - y; }); }
  // Masks: all ones in each byte where the test holds.
  static BlockPortable Equal(BlockPortable a, BlockPortable b) {
    return Each(a, b, [](int x, int y) { return x == y ? 0xFF : 0; });
  }
  // a <= b, as bytes without sign.
  static BlockPortable AtMost(BlockPortable a, BlockPortable b) {
    return Each(a, b, [](int x, int y) { return x <= y ? 0xFF : 0; });
  }
  // a < b, as signed bytes.
  static BlockPortable Less(BlockPortable a, BlockPortable b) {
    return Each(a, b, [](int x, int y) {
      return static_cast<signed char>(x) < static_cast<signed char>(y) ? 0xFF : 0;
    });
  }

  // Of a mask: a bit per byte (its top bit), whether any byte is set, whether all are.
  std::uint32_t Bits() const {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kSize; ++i) bits |= static_cast<std::uint32_t>(bytes[i] >> 7) << i;
    return bits;
  }
  bool Any() const { return Bits() != 0; }
  bool All() const { return Bits() == kAll; }

 private:
  template <typename Op>
  static BlockPortable Each(BlockPortable a, BlockPortable b, Op op) {
    BlockPortable block;
    for (std::size_t i = 0; i < kSize; ++i) block.bytes[i] = static_cast<unsigned char>(op(a.bytes[i], b.bytes[i]));
    return block;
  }
};

}  // namespace tarvelo::bytes
