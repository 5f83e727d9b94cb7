/*
 * Checks the text helpers on short literals: parsing integers, changing case, trimming, fitting to
 * a width and searching without regard to case. The integer cases are a table, while the other
 * helpers have a test each. Bytes above 127 must pass through unchanged.
 */
#include "Text.h"

#include <gtest/gtest.h>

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

// Blanks may lead but not follow, and digits with other text after them give no value rather than
// a partial one. "$" and "x" introduce hexadecimal: $1F is 1 * 16 + 15 = 31. The smallest value is
// written as a subtraction because 2147483648 does not fit an int.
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
  EXPECT_EQ(LowerCase("ABZ az \xc8"), "abz az \xc8");
}

// The length 3 is given because a view made from the bare literal would stop at its first NUL.
TEST(TextTest, TrimRemovesControlCharactersAndBlanksAtBothEnds) {
  EXPECT_EQ(Trim("\t \r\n X Y \x01\x1f "), "X Y");
  EXPECT_EQ(Trim(std::string_view("\0A\0", 3)), "A");
  EXPECT_EQ(Trim("   "), "");
}

TEST(TextTest, FitCutsOrFills) {
  EXPECT_EQ(FitLeft("AB", 4), "AB  ");
  EXPECT_EQ(FitLeft("ABCDEF", 4), "ABCD");
  EXPECT_EQ(FitRight("AB", 4), "  AB");
  EXPECT_EQ(FitRight("ABCDEF", 4), "CDEF");
}

// The last text ends just before the ">", so a match begun at its second "<" must fail at the end.
TEST(TextTest, FindNoCaseFindsTheFirstOccurrenceInAnyCase) {
  EXPECT_EQ(FindNoCase("abc<EoH>x<eoh>", "<eoh>"), 3u);
  EXPECT_EQ(FindNoCase("<eo", "<eoh>"), std::string_view::npos);
  EXPECT_EQ(FindNoCase("<<eoh", "<eoh>"), std::string_view::npos);
}

}  // namespace
}  // namespace tarvelo
