#include "TerminalText.h"

#include <gtest/gtest.h>

namespace tarvelo::cli {
namespace {

TEST(TerminalTextTest, ControlCharactersAreThoseBelow32) {
  EXPECT_TRUE(HasControlCharacter("a\tb"));
  EXPECT_TRUE(HasControlCharacter(std::string("a\0b", 3)));
  EXPECT_TRUE(HasControlCharacter("a\x1f"));
  EXPECT_FALSE(HasControlCharacter("a b \x7f \xc3\xa9"));
}

}  // namespace
}  // namespace tarvelo::cli
