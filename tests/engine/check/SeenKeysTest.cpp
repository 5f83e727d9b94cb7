#include "check/SeenKeys.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarvelo {
namespace {

// Keys of no pattern a table could favour, the same for the same `i`.
std::uint64_t KeyOf(std::uint64_t i) {
  std::uint64_t key = (i + 1) * 0xD6E8FEB86659FD93u;
  return key ^ (key >> 32);
}

TEST(SeenKeysTest, KnowsEveryKeyAfterTheTableHasGrownAndNoOther) {
  SeenKeys seen;
  constexpr std::uint64_t kKeys = 300'000;  // past several sizes of the table
  for (std::uint64_t i = 0; i < kKeys; ++i) ASSERT_FALSE(seen.Seen(KeyOf(i))) << i;
  for (std::uint64_t i = 0; i < kKeys; ++i) ASSERT_TRUE(seen.Seen(KeyOf(i))) << i;
  for (std::uint64_t i = kKeys; i < kKeys + 1000; ++i) ASSERT_FALSE(seen.Seen(KeyOf(i))) << i;
  EXPECT_FALSE(seen.Seen(0));  // 0, which marks a free slot, is a key like any other
  EXPECT_TRUE(seen.Seen(0));
}

TEST(SeenKeysTest, StopsRememberingAtItsBoundAndStillKnowsWhatItHolds) {
  SeenKeys seen;
  for (std::uint64_t i = 0; i < SeenKeys::kMostKeys; ++i) ASSERT_FALSE(seen.Seen(KeyOf(i)));
  EXPECT_FALSE(seen.Seen(KeyOf(SeenKeys::kMostKeys)));
  EXPECT_FALSE(seen.Seen(KeyOf(SeenKeys::kMostKeys)));  // not remembered
  EXPECT_TRUE(seen.Seen(KeyOf(0)));
  EXPECT_TRUE(seen.Seen(KeyOf(SeenKeys::kMostKeys - 1)));
}

}  // namespace
}  // namespace tarvelo
