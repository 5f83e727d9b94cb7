#include "TerminalText.h"

#include <gtest/gtest.h>

namespace tarvelo::cli {
namespace {

struct EncodeCase {
  std::string utf8;
  bool capitals;
  std::string bytes;
};

class ToWindows1250Test : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(ToWindows1250Test, ConvertsAsTheWindowDoes) {
  EXPECT_EQ(ToWindows1250(GetParam().utf8, GetParam().capitals), GetParam().bytes) << GetParam().utf8;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToWindows1250Test,
                         ::testing::Values(EncodeCase{"dl1ab/p", true, "DL1AB/P"},
                                           EncodeCase{"dl1ab/p", false, "dl1ab/p"},
                                           EncodeCase{"Józsi Ťuk", true, "J\xd3ZSI \x8dUK"},
                                           EncodeCase{"józsi €", false, "j\xf3zsi \x80"},
                                           EncodeCase{"日本", true, "??"},
                                           EncodeCase{"a\xff" "b\xc3", false, "a?b?"},
                                           EncodeCase{"\xc0\xaf", false, "??"}));

TEST(TerminalTextTest, ControlCharactersAreThoseBelow32) {
  EXPECT_TRUE(HasControlCharacter("a\tb"));
  EXPECT_TRUE(HasControlCharacter(std::string("a\0b", 3)));
  EXPECT_TRUE(HasControlCharacter("a\x1f"));
  EXPECT_FALSE(HasControlCharacter("a b \x7f \xc3\xa9"));
}

}  // namespace
}  // namespace tarvelo::cli
