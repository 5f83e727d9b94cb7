// The bits of a mask, counted and found, agree with looking at each bit.

#include "bytes/Bits.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvelo::bytes {
namespace {

TEST(BitsTest, CountAndLowestAgreeWithLookingAtEachBit) {
  std::mt19937 random(43);
  for (int round = 0; round < 20000; ++round) {
    // Sparse and dense masks alike, and every single bit.
    std::uint32_t bits = static_cast<std::uint32_t>(random());
    if (round % 3 == 1) bits &= static_cast<std::uint32_t>(random());
    if (round % 3 == 2) bits |= static_cast<std::uint32_t>(random());
    if (round < 32) bits = std::uint32_t{1} << round;
    std::size_t count = 0;
    std::size_t lowest = 32;
    for (std::size_t i = 0; i < 32; ++i) {
      if (((bits >> i) & 1) == 0) continue;
      ++count;
      if (lowest == 32) lowest = i;
    }
    ASSERT_EQ(CountBits(bits), count) << bits;
    if (bits != 0) {
      ASSERT_EQ(LowestBit(bits), lowest) << bits;
    }
  }
  EXPECT_EQ(CountBits(0), 0u);
  EXPECT_EQ(CountBits(0xFFFF'FFFF), 32u);
}

}  // namespace
}  // namespace tarvelo::bytes
