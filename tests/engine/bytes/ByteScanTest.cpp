// The wide steps of the byte loops agree with their byte-by-byte twins.

#include "bytes/ByteScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "BlockTypes.h"
#include "text/Text.h"

namespace tarvelo::bytes {
namespace {

// A text of `size` characters drawn from `alphabet`, with room for a wide step's last reads after it.
std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

struct Squeezed {
  std::string text;  // the kept bytes
  std::vector<std::uint32_t> ends;
  Squeeze state;
  bool operator==(const Squeezed& other) const {
    return text == other.text && ends == other.ends && state.in == other.state.in &&
           state.out == other.state.out && state.afterCr == other.state.afterCr &&
           state.endMark == other.state.endMark;
  }
};

void PrintTo(const Squeezed& s, std::ostream* os) {
  *os << "kept \"" << s.text << "\" in " << s.state.in << " out " << s.state.out << " afterCr " << s.state.afterCr
      << " endMark " << s.state.endMark << " ends";
  for (const auto end : s.ends) *os << " " << end;
}

// The whole text squeezed from `start`, in calls with `room` places for line ends each.
template <typename Squeezer>
Squeezed SqueezeAll(std::string text, Squeeze start, std::size_t room, Squeezer squeeze) {
  Squeezed result{{}, {}, start};
  text.append(kScanPadding, '\0');
  const std::size_t size = text.size() - kScanPadding;
  std::vector<std::uint32_t> ends(room);
  while (!result.state.endMark && result.state.in < size) {
    const std::size_t noted = squeeze(text.data(), size, result.state, ends.data(), room);
    EXPECT_LE(noted, room);
    result.ends.insert(result.ends.end(), ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(noted));
  }
  result.text = text.substr(0, result.state.out);
  return result;
}

TEST(SqueezeLinesTest, WideStepsAgreeWithTheByteByByteReference) {
  std::mt19937 random(11);
  // Line ends and end marks, letters at the edges of a..z, tabs and bytes above 127.
  const std::string alphabets[] = {"\r\n", "ab\r\nzZ{`\t x\x1a\xE8<:>", "abcdefgh\n", "CALL:1>a <\r\n"};
  for (const std::string& alphabet : alphabets) {
    for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 200, 1000, 5000}) {
      for (int round = 0; round < 20; ++round) {
        std::string text = RandomText(random, alphabet, size);
        if (alphabet.find('\x1a') == std::string::npos && round % 2 == 1) text += '\x1a';
        // A squeeze may go on from a place inside the text, after a CR or not, its room small or large.
        const std::size_t from = size == 0 ? 0 : random() % (size / 2 + 1);
        const Squeeze start{from, from - from / 3, random() % 2 == 0, false};
        const std::size_t room = round % 3 == 0 ? 1 + round % 40 : 1024;
        const Squeezed plain = SqueezeAll(text, start, room, SqueezeLinesPlain);
        ASSERT_EQ(SqueezeAll(text, start, room, SqueezeLines), plain)
            << "alphabet " << alphabet.size() << ", size " << size << ", round " << round;
        for (const BlockType& type : BlockTypesHere()) {
          ASSERT_EQ(SqueezeAll(text, start, room, type.squeezeLines), plain)
              << type.name << " blocks: alphabet " << alphabet.size() << ", size " << size << ", round " << round;
        }
      }
    }
  }
}

// Lines as logs have them, each of 1 to 90 characters and ended by CR LF (now and then by CR or LF
// alone): most blocks hold no line end or one CR LF, the text before them moved down by the ones
// before.
TEST(SqueezeLinesTest, LinesOfLogsAgreeWithTheByteByByteReference) {
  std::mt19937 random(23);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    while (text.size() < 3000) {
      text += RandomText(random, "<call:6>k1abc CW 599 ", 1 + random() % 90);
      text += random() % 20 == 0 ? (random() % 2 == 0 ? "\r" : "\n") : "\r\n";
    }
    const std::size_t room = round % 3 == 0 ? 1 + round % 40 : 1024;
    const Squeezed plain = SqueezeAll(text, Squeeze{}, room, SqueezeLinesPlain);
    ASSERT_EQ(SqueezeAll(text, Squeeze{}, room, SqueezeLines), plain) << "round " << round;
    for (const BlockType& type : BlockTypesHere()) {
      ASSERT_EQ(SqueezeAll(text, Squeeze{}, room, type.squeezeLines), plain) << type.name << " blocks, round " << round;
    }
  }
}

TEST(SqueezeLinesTest, LeavesOutLineEndsAndNotesWhereLinesBegin) {
  std::string text = "ab\r\ncd\ref\n\ngh\r";
  text.append(kScanPadding, '\0');
  Squeeze state;
  std::vector<std::uint32_t> ends(64);
  ends.resize(SqueezeLines(text.data(), text.size() - kScanPadding, state, ends.data(), ends.size()));
  EXPECT_EQ(text.substr(0, state.out), "ABCDEFGH");
  EXPECT_EQ(ends, (std::vector<std::uint32_t>{2, 4, 6, 6, 8}));
  EXPECT_TRUE(state.afterCr);
  EXPECT_FALSE(state.endMark);
}

TEST(AnyControlByteTest, AgreesWithTestingEachByte) {
  std::mt19937 random(5);
  for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 80, 100}) {
    for (int round = 0; round < 200; ++round) {
      const std::string text = RandomText(random, std::string("abc AZ~\x1f\x7f\xc2\xc3\x80\x00", 13), size % 3 == 0 ? size : size + round % 5);
      bool plain = false;
      for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        plain = plain || code < 32 || code == 127 || code == 0xC2;
      }
      ASSERT_EQ(AnyControlByte(text.data(), text.size()), plain) << text;
    }
  }
}

// A control byte at any one place of a text of any length up to a few hundred bytes is seen, by each
// scan that looks for one (a tab early in a received group of 150 bytes once went to the file raw).
TEST(AnyControlByteTest, SeesAControlByteAtEveryPlaceOfEveryLength) {
  for (std::size_t size = 1; size <= 300; ++size) {
    const std::string text(size, 'A');
    ASSERT_FALSE(AnyControlByte(text.data(), text.size())) << size;
    ASSERT_FALSE(tarvelo::MayHoldControlCharacters(text)) << size;
    if (size >= 16) {
      ASSERT_TRUE(AllPrintableAscii(text.data(), text.size())) << size;
    }
    for (std::size_t at = 0; at < size; ++at) {
      for (const char control : {'\t', '\x1b', '\x7f', '\xc2'}) {
        std::string odd = text;
        odd[at] = control;
        ASSERT_TRUE(AnyControlByte(odd.data(), odd.size())) << size << " " << at;
        ASSERT_TRUE(tarvelo::MayHoldControlCharacters(odd)) << size << " " << at;
        if (size >= 16) {
          ASSERT_FALSE(AllPrintableAscii(odd.data(), odd.size())) << size << " " << at;
        }
      }
    }
  }
}

TEST(AllPrintableAsciiTest, WideStepsAgreeWithTheByteByByteReference) {
  std::mt19937 random(29);
  for (std::size_t size : {16, 17, 31, 32, 33, 47, 80, 88, 100, 300}) {
    for (int round = 0; round < 400; ++round) {
      // Mostly printable, with one byte from every range now and then: below 32, 32, 126, 127, above.
      std::string text = RandomText(random, "abc AZ~09<", size);
      if (round % 2 == 0) text[random() % size] = "\x00\x1f \x7e\x7f\x80\xc2\xff"[random() % 8];
      ASSERT_EQ(AllPrintableAscii(text.data(), text.size()), AllPrintableAsciiPlain(text.data(), text.size()))
          << size << " " << round;
    }
  }
}

TEST(TagStops16Test, WideStepsAgreeWithTheByteByByteReference) {
  std::mt19937 random(3);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = RandomText(random, std::string("<:>;=?8:A\x3c\xbc\xba\x00", 13), 16);
    alignas(16) std::array<char, 16> pattern;
    const std::string patternText = RandomText(random, "<:>A8", 16);
    std::copy(patternText.begin(), patternText.end(), pattern.begin());
    ASSERT_EQ(TagStops16(text.data()), TagStops16Plain(text.data())) << text;
    ASSERT_EQ(Equal16Aligned(text.data(), pattern.data()), Equal16Plain(text.data(), pattern.data())) << text;
    const std::string digits = RandomText(random, std::string("0129/:\xb0\xb9\x00a", 10), 16);
    ASSERT_EQ(DigitBits16(digits.data()), DigitBits16Plain(digits.data())) << digits;
  }
  EXPECT_EQ(TagStops16Plain("CALL:6>W1AW <EOR"), (1u << 4) | (1u << 6) | (1u << 12));
  EXPECT_EQ(DigitBits16Plain("2024-05-06 1200/"), 0x7B6Fu);
}

TEST(ShortTextsTest, WideStepsAgreeWithTheCharacterByCharacterReference) {
  std::mt19937 random(13);
  for (std::size_t size = 0; size <= 16; ++size) {
    for (int round = 0; round < 500; ++round) {
      const std::string text = RandomText(random, std::string("AZ09/ \t:@[a\x80\x1f!"), size);
      ASSERT_EQ(CountWords16(text), CountWords16Plain(text)) << text;
      const std::string inRoom = text + RandomText(random, "A Z\t/!", 16);  // what follows counts for nothing
      ASSERT_EQ(CountWordsInRoom16({inRoom.data(), text.size()}), CountWords16Plain(text)) << text;
      if (size > 0) {
        ASSERT_EQ(AllCallCharacters(text), AllCallCharactersPlain(text)) << text;
        ASSERT_EQ(AllCallCharactersInRoom16({inRoom.data(), text.size()}), AllCallCharactersPlain(text)) << text;
      }
    }
  }
}

TEST(CountWordsTest, AgreesWithCountingOneCharacterAtATime) {
  // Every text of up to 20 characters made of blanks, letters and bytes at the edges of the test.
  std::mt19937 random(17);
  for (std::size_t size = 0; size <= 20; ++size) {
    for (int round = 0; round < 400; ++round) {
      const std::string column = RandomText(random, std::string("  A\t\x20\x21\x80\xff\x00", 9), size);
      ASSERT_EQ(CountWords(column), CountWordsPlain(column)) << "size " << size << ": \"" << column << "\"";
    }
  }
  EXPECT_EQ(CountWords("05 MA     "), 2u);
  EXPECT_EQ(CountWords("      14 NY"), 2u);
  EXPECT_EQ(CountWords("172EU0025 "), 1u);
}

TEST(CapitalsInPlaceTest, AgreesWithUpperCasingEachByte) {
  std::mt19937 random(31);
  for (std::size_t size = 0; size <= 100; ++size) {
    std::string text = RandomText(random, "az`{AZ09 \xe1\x80", size);
    std::string plain = text;
    for (char& c : plain) c = UpperChar(c);
    CapitalsInPlace(text.data(), text.size());
    ASSERT_EQ(text, plain) << size;
  }
}

// Each step of each block type the processor runs agrees with its byte-by-byte reference.
class BlockStepsTest : public ::testing::TestWithParam<BlockType> {
 protected:
  // The bits of text[0, size) where `test` holds, the first byte the lowest.
  template <typename Test>
  static std::uint32_t BitsWhere(const std::string& text, std::size_t size, Test test) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (test(static_cast<unsigned char>(text[i]))) bits |= std::uint32_t{1} << i;
    }
    return bits;
  }
};

TEST_P(BlockStepsTest, BitStepsAgreeWithTestingEachByte) {
  const BlockType& type = GetParam();
  const std::size_t size = type.size;
  std::mt19937 random(7);
  // The edges of every range the steps test, and bytes above 127 that are the same bytes but for the top bit.
  const std::string alphabet("<:>;=?8:A\x3c\xbc\xba\x00/09@AZ[`az{\x1f \x21\x7e\x7f\x80\xc2\xff\t\r\n", 34);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = RandomText(random, alphabet, size);
    const std::string pattern = RandomText(random, "<:>A8\x00\xc2", size);
    const auto tagStop = [](unsigned char c) { return c == '<' || c == ':' || c == '>'; };
    const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    const auto callCharacter = [](unsigned char c) {
      return AllCallCharactersPlain(std::string(1, static_cast<char>(c)));
    };
    ASSERT_EQ(type.tagStops(text.data()), BitsWhere(text, size, tagStop)) << text;
    ASSERT_EQ(type.digits(text.data()), BitsWhere(text, size, digit)) << text;
    ASSERT_EQ(type.callCharacters(text.data()), BitsWhere(text, size, callCharacter)) << text;
    ASSERT_EQ(type.aboveBlank(text.data()), BitsWhere(text, size, [](unsigned char c) { return c > 32; })) << text;
    ASSERT_EQ(type.controls(text.data()), BitsWhere(text, size, IsControlByte)) << text;
    std::uint32_t equal = 0;
    for (std::size_t i = 0; i < size; ++i) equal |= std::uint32_t{text[i] == pattern[i]} << i;
    ASSERT_EQ(type.equal(text.data(), pattern.data()), equal) << text;
  }
  if (size == 16) {
    const std::string text = RandomText(random, alphabet, size);
    EXPECT_EQ(type.tagStops(text.data()), TagStops16Plain(text.data())) << text;
    EXPECT_EQ(type.digits(text.data()), DigitBits16Plain(text.data())) << text;
  }
}

TEST_P(BlockStepsTest, CapitalsAgreeWithChangingEachByte) {
  const BlockType& type = GetParam();
  std::mt19937 random(19);
  for (int round = 0; round < 2000; ++round) {
    const std::string alphabet("@AZ[`az{\x00\x7f\x80\xc1\xda\xe1\xfa\xff m", 18);
    const std::string text = RandomText(random, alphabet, type.size);
    std::string capitals(type.size, '#');
    type.capitals(text.data(), capitals.data());
    std::string plainCapitals = text;
    for (char& c : plainCapitals) c = UpperChar(c);
    ASSERT_EQ(capitals, plainCapitals) << text;
  }
}

TEST_P(BlockStepsTest, LoopsAgreeWithTheirPlainReferences) {
  const BlockType& type = GetParam();
  std::mt19937 random(37);
  for (std::size_t size = type.size; size <= 10 * type.size; size += 1 + random() % 5) {
    for (int round = 0; round < 100; ++round) {
      std::string text = RandomText(random, "abc AZ~09<", size);
      if (round % 2 == 0) text[random() % size] = "\x00\x1f \x7e\x7f\x80\xc2\xff"[random() % 8];
      ASSERT_EQ(type.allPrintable(text.data(), size), AllPrintableAsciiPlain(text.data(), size))
          << size << " " << round;
      if (size >= 2 * type.size) {
        ASSERT_EQ(type.anyControl(text.data(), size), MayHoldControlCharactersPlain(text)) << size << " " << round;
      }
      std::string capitals = text;
      type.capitalsInPlace(capitals.data(), size);
      std::string plain = text;
      for (char& c : plain) c = UpperChar(c);
      ASSERT_EQ(capitals, plain) << size << " " << round;
    }
  }
  // A control byte at every place of every length the loop takes.
  for (std::size_t size = 2 * type.size; size <= 12 * type.size; ++size) {
    const std::string text(size, 'A');
    ASSERT_FALSE(type.anyControl(text.data(), size)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string odd = text;
      odd[at] = at % 2 == 0 ? '\x7f' : '\x1b';
      ASSERT_TRUE(type.anyControl(odd.data(), size)) << size << " " << at;
      ASSERT_FALSE(type.allPrintable(odd.data(), size)) << size << " " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Here, BlockStepsTest, ::testing::ValuesIn(BlockTypesHere()),
                         [](const ::testing::TestParamInfo<BlockType>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvelo::bytes
