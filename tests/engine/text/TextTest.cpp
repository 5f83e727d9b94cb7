/*
 * Checks the text helpers against fixed tables and against simpler rules worked out beside them.
 * Number parsing and trimming use chosen inputs, letter case is tried on every byte value, and the
 * control character search is compared with a plain version on generated text.
 */
#include "text/Text.h"

#include <gtest/gtest.h>

#include "bytes/WordBytes.h"

namespace tarvelo {
namespace {

struct IntegerCase {
  std::string text;
  std::optional<std::int32_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, FollowsTheIntegerConversionRule) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Leading blanks are accepted but trailing ones are not, and $, x and 0X mark hexadecimal: $1F is
// 31. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"7", 7}, IntegerCase{"007", 7}, IntegerCase{"  12", 12},
                      IntegerCase{"+5", 5}, IntegerCase{"-10", -10}, IntegerCase{"$1F", 31}, IntegerCase{"x10", 16},
                      IntegerCase{"0X10", 16}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"99999999999999999999", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{"   ", std::nullopt}, IntegerCase{"12 ", std::nullopt},
                      IntegerCase{"1:", std::nullopt}, IntegerCase{"ST", std::nullopt}, IntegerCase{"-", std::nullopt},
                      IntegerCase{"$", std::nullopt}, IntegerCase{"15 DX", std::nullopt},
                      IntegerCase{"5G", std::nullopt}));

TEST(TextTest, CaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("abz AZ 09 \xe8\xb9"), "ABZ AZ 09 \xe8\xb9");
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    EXPECT_EQ(LowerChar(c), c >= 'A' && c <= 'Z' ? static_cast<char>('a' + (c - 'A')) : c) << code;
  }
}

TEST(TextTest, TrimRemovesControlCharactersAndBlanksAtBothEnds) {
  EXPECT_EQ(Trim("\t \r\n X Y \x01\x1f "), "X Y");
  // The length is given because a plain literal would end at its first null and leave nothing to
  // trim.
  EXPECT_EQ(Trim(std::string_view("\0A\0", 3)), "A");
  EXPECT_EQ(Trim("   "), "");
}

TEST(MayHoldControlCharactersTest, AgreesWithLookingAtEachCharacter) {
  // Mostly characters a QSO line holds, now and then one of the others.
  std::uint64_t state = 99;
  const std::string usual = "AZ09 -/.";
  const std::string rare("\x1f\x20\x7e\x7f\x80\xc1\xc2\xc3\xff\x00\x01", 11);
  for (std::size_t size = 0; size <= 100; ++size) {
    for (int round = 0; round < 300; ++round) {
      std::string text;
      for (std::size_t i = 0; i < size; ++i) {
        // A fixed seed makes every run try the same texts, so a failure can be repeated. The shift
        // takes the upper bits, as the low bits of such a generator repeat quickly. About one
        // character in 50 comes from `rare`.
        state = state * 6364136223846793005u + 1442695040888963407u;
        const std::uint64_t pick = state >> 33;
        text += pick % 50 == 0 ? rare[(pick / 50) % rare.size()] : usual[pick % usual.size()];
      }
      ASSERT_EQ(MayHoldControlCharacters(text), bytes::MayHoldControlCharactersPlain(text)) << text;
    }
  }
  EXPECT_FALSE(MayHoldControlCharacters("QSO: 14025 CW 2023-04-15 1200 X1Y           599 1          K1AB"));
  EXPECT_TRUE(MayHoldControlCharacters("QSO: 14025 CW 2023-04-15 1200 X1Y   \xc2\x9b"));
}

}  // namespace
}  // namespace tarvelo
