// The word-at-a-time tricks agree with their plain one-character-at-a-time equivalents.

#include "bytes/WordBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tarvelo::bytes {
namespace {

// A reproducible stream of texts made of `alphabet`.
class Texts {
 public:
  // The alphabet must not be empty, as Next takes a remainder by its size. With the fixed seed, a
  // failing text comes back on the next run.
  explicit Texts(std::string alphabet) : alphabet_(std::move(alphabet)) {}
  std::string Next(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
      state_ = state_ * 6364136223846793005u + 1442695040888963407u;
      // The character comes from the upper 31 bits, because the low bits of a generator that wraps
      // at a power of two repeat after short periods.
      text += alphabet_[(state_ >> 33) % alphabet_.size()];
    }
    return text;
  }

 private:
  std::string alphabet_;
  std::uint64_t state_ = 12345;
};

TEST(EightDigitsTest, AgreesWithTestingEachCharacter) {
  // The literal is split before "a" because that letter would otherwise be read as part of the hex
  // escape. Six of the twelve characters are digits, so about one text in 256 is all digits and
  // both answers occur. The characters / and : sit just outside the digits' range, and \xb0 and
  // \xb9 are 0 and 9 with the top bit set.
  Texts texts(std::string("0189/:\x30\x39\xb0\xb9" "a ", 12));
  for (int round = 0; round < 20000; ++round) {
    const std::string text = texts.Next(8);
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    ASSERT_EQ(EightDigits(Load8(text.data())), plain) << text;
  }
  EXPECT_TRUE(EightDigits(Load8("20230415")));
}

TEST(EightDigitsValueTest, IsTheNumberTheDigitsWrite) {
  Texts texts("0123456789");
  for (int round = 0; round < 20000; ++round) {
    const std::string text = texts.Next(8);
    ASSERT_EQ(EightDigitsValue(Load8(text.data())), std::stoul(text)) << text;
  }
  EXPECT_EQ(EightDigitsValue(Load8("00000000")), 0u);
  EXPECT_EQ(EightDigitsValue(Load8("99999999")), 99'999'999u);
  EXPECT_EQ(EightDigitsValue(Load8("14025000")), 14'025'000u);
}

TEST(Key4Test, IsWhatLoad4ReadsFromTheSameCharacters) {
  // The length 9 is given because the text holds a zero byte, at which a plain literal would end.
  Texts texts(std::string("<EOR>\x00\xff" "ab", 9));
  for (int round = 0; round < 1000; ++round) {
    const std::string a = texts.Next(4);
    const std::string b = texts.Next(4);
    ASSERT_EQ(Load4(a.data()) == Key4(b), a == b) << a << " " << b;
  }
}

TEST(CopySmallTest, CopiesEveryLengthExactlyAndTouchesNothingAround) {
  const std::string source = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Reading starts at 3, so the longest copy ends at 43, inside the 46 characters of source. The #
  // on either side shows up a write one byte too far.
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string expected(size + 2, '#');
    expected.replace(1, size, source, 3, size);
    std::string copied(size + 2, '#');
    CopySmall(copied.data() + 1, source.data() + 3, size);
    EXPECT_EQ(copied, expected) << size;
    if (size <= 32) {
      std::string upTo32(size + 2, '#');
      CopyAtMost32(upTo32.data() + 1, source.data() + 3, size);
      EXPECT_EQ(upTo32, expected) << size;
    }
  }
}

TEST(IsControlByteTest, IsTheBytesBelow32AndDelAndTheC1Lead) {
  for (unsigned code = 0; code < 256; ++code) {
    // 0xC2 counts whatever follows it, as the function is given one byte: in UTF-8 it begins
    // U+0080 to U+00BF, whose first 32 are the C1 controls.
    EXPECT_EQ(IsControlByte(static_cast<unsigned char>(code)), code < 32 || code == 127 || code == 0xC2) << code;
  }
}

TEST(ShortWordsTest, AgreeWithLookingAtEachCharacter) {
  Texts texts(std::string("09/:AZaz\x80\xc3\xff \x00", 13));
  for (std::size_t size = 1; size <= 8; ++size) {
    for (int round = 0; round < 2000; ++round) {
      const std::string text = texts.Next(size);
      ASSERT_EQ(ShortKey(text.data(), size), ShortKeyOf(text)) << text;
      const bool above = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
      ASSERT_EQ(AnyAbove127(text), above) << text;
    }
  }
  for (std::size_t size = 9; size <= 20; ++size) {
    const std::string text = texts.Next(size);
    EXPECT_EQ(AnyAbove127(text), std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }));
  }
  // A call of 1 to 20 characters with a byte above 127 at any one place ("KH\xd8/K1ABC/P" kept its
  // slashed zero once), and none.
  for (std::size_t size = 1; size <= 20; ++size) {
    const std::string call = std::string("KH0/K1ABC/P/QRP/MM/A").substr(0, size);
    EXPECT_FALSE(AnyAbove127(call)) << call;
    for (std::size_t at = 0; at < size; ++at) {
      for (const char high : {'\x80', '\xc3', '\xd8', '\xff'}) {
        std::string odd = call;
        odd[at] = high;
        ASSERT_TRUE(AnyAbove127(odd)) << size << " " << at;
      }
    }
  }
  EXPECT_EQ(Load2(" <"), Key2(" <"));
  // The first character lands in the low byte: 0x41 | 0x4200 is 0x4241.
  EXPECT_EQ(Load2Low("AB"), 'A' | 'B' << 8);
}

}  // namespace
}  // namespace tarvelo::bytes
