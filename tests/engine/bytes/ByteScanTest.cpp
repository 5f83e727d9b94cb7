// The wide steps of the byte loops agree with their byte-by-byte twins.

#include "bytes/ByteScan.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
        ASSERT_EQ(SqueezeAll(text, start, room, SqueezeLines16), plain)
            << "16-byte steps: alphabet " << alphabet.size() << ", size " << size << ", round " << round;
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
    ASSERT_EQ(SqueezeAll(text, Squeeze{}, room, SqueezeLines16), plain) << "16-byte steps, round " << round;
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
    const std::string pattern = RandomText(random, "<:>A8", 16);
    ASSERT_EQ(TagStops16(text.data()), TagStops16Plain(text.data())) << text;
    ASSERT_EQ(Equal16(text.data(), pattern.data()), Equal16Plain(text.data(), pattern.data())) << text;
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

}  // namespace
}  // namespace tarvelo::bytes
