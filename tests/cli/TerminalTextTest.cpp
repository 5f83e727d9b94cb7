#include "TerminalText.h"

#include <gtest/gtest.h>

namespace tarvelo::cli {
namespace {

TEST(TerminalTextTest, ControlCharactersAreThoseBelow32AndDel) {
  EXPECT_TRUE(HasControlCharacter("a\tb"));
  EXPECT_TRUE(HasControlCharacter(std::string("a\0b", 3)));
  EXPECT_TRUE(HasControlCharacter("a\x1f"));
  EXPECT_TRUE(HasControlCharacter("a\x7f"));
  EXPECT_FALSE(HasControlCharacter("a b \xc3\xa9 \xc2\x85"));
}

struct SafeCase {
  std::string text;
  std::string shown;
};

class TerminalSafeTest : public ::testing::TestWithParam<SafeCase> {};

TEST_P(TerminalSafeTest, ShowsEveryControlCharacterButTheLineFeedAsAQuestionMark) {
  EXPECT_EQ(TerminalSafe(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalSafeTest,
                         ::testing::Values(SafeCase{"1\x1b]0;PWNED\a\x1b[2J", "1?]0;PWNED??[2J"},
                                           SafeCase{"line\nnext", "line\nnext"},
                                           SafeCase{"a\rb\bc\vd\fe\x7f", "a?b?c?d?e?"},
                                           SafeCase{"C1 \xc2\x9b[31m and \xc2\x85 but not \xc2\xa9", "C1 ?[31m and ? but not \xc2\xa9"},
                                           SafeCase{std::string("nul\0end", 7), "nul?end"}));

}  // namespace
}  // namespace tarvelo::cli
