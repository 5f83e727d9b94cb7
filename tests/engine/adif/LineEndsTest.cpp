#include "adif/LineEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace tarvelo {
namespace {

// The plain way to keep line ends: a place for each, as many times as it has ends.
struct PlainEnds {
  std::vector<std::uint32_t> places;
  std::size_t cursor = 0;

  std::int64_t TakeUpTo(std::size_t at) {
    std::int64_t lines = 0;
    for (; cursor < places.size() && places[cursor] <= at; ++cursor) ++lines;
    return lines;
  }
  void Drop(std::size_t by) {
    places.erase(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(cursor));
    cursor = 0;
    for (std::uint32_t& place : places) place -= static_cast<std::uint32_t>(by);
  }
  bool AnyBetween(std::size_t from, std::size_t to) const {
    const auto after = std::upper_bound(places.begin() + static_cast<std::ptrdiff_t>(cursor), places.end(), from);
    return after != places.end() && *after < to;
  }
};

// A reader's line ends as the squeeze notes them, runs of empty lines among them: every count of
// lines, every question and every move of the text that the plain list answers, the runs answer too.
TEST(LineEndsTest, AnswersAsAPlaceForEveryEndWould) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::mt19937 random(seed);
    LineEnds ends;
    PlainEnds plain;
    std::uint32_t text = 0;  // the text's size: the place of the next end
    std::size_t taken = 0;   // the place last asked for
    for (int step = 0; step < 2000; ++step) {
      switch (random() % 4) {
        case 0: {  // a piece squeezed: its ends, some at one place
          std::vector<std::uint32_t> noted;
          for (auto n = static_cast<std::uint32_t>(random() % 12); n > 0; --n) {
            text += random() % 3 == 0 ? 0 : static_cast<std::uint32_t>(random() % 5);
            noted.push_back(text);
          }
          ends.Add(noted.data(), noted.size());
          plain.places.insert(plain.places.end(), noted.begin(), noted.end());
          break;
        }
        case 1:
          taken = std::min<std::size_t>(text, taken + random() % 8);
          ASSERT_EQ(ends.TakeUpTo(taken), plain.TakeUpTo(taken)) << "seed " << seed << ", step " << step;
          break;
        case 2: {
          const std::size_t from = taken + random() % 6, to = from + random() % 6;
          ASSERT_EQ(ends.AnyBetween(from, to), plain.AnyBetween(from, to)) << "seed " << seed << ", step " << step;
          break;
        }
        case 3:  // the text up to the place last asked for goes
          ends.Drop(taken);
          plain.Drop(taken);
          text -= static_cast<std::uint32_t>(taken);
          taken = 0;
          break;
      }
    }
    EXPECT_EQ(ends.TakeUpTo(text), plain.TakeUpTo(text)) << "seed " << seed;
  }
}

TEST(LineEndsTest, ARunOfEmptyLinesTakesTwoWordsHoweverLong) {
  LineEnds ends;
  const std::vector<std::uint32_t> run(100000, 7);
  for (int piece = 0; piece < 10; ++piece) ends.Add(run.data(), run.size());
  EXPECT_EQ(ends.Pending(), 2u);
  EXPECT_EQ(ends.TakeUpTo(6), 0);
  EXPECT_EQ(ends.TakeUpTo(7), 1000000);
  EXPECT_EQ(ends.Pending(), 0u);
}

}  // namespace
}  // namespace tarvelo
