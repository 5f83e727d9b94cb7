/*
 * Runs LineReader and LineWriter on in-memory sources and sinks, so that line ends and end marks
 * can be placed exactly at buffer edges. The reading tests pull lines until ReadLine returns false
 * and then check the lines, the progress told or the text past byte 26. Long inputs are sized from
 * LineReader::kBufferSize and so keep crossing the edges if it changes. In the writing test, lines
 * reach the sink only with Commit.
 */
#include "TextFile.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

// The check of AtEnd covers every test that reads through here: once ReadLine has returned false,
// the reader must also say it is at the end.
std::vector<std::string> ReadAllLines(std::string_view bytes, LetterCase letters = LetterCase::AsRead) {
  MemorySource source(bytes);
  LineReader reader(source, letters);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(reader.AtEnd());
  return lines;
}

struct LinesCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
};

class LineReaderTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderTest, SplitsLinesAtEveryKindOfLineEnd) {
  EXPECT_EQ(ReadAllLines(GetParam().bytes), GetParam().lines);
}

// A line end closes a line and opens none, so "a\nb\n" is two lines. Only CR before LF counts as
// one end: "a\n\rb" has an empty line between. Byte 26 ends the input, and with nothing before it
// on its line it adds no line. The literals are split after \x1a where a hex digit follows, which
// would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTest,
    ::testing::Values(
        LinesCase{"Empty", "", {}}, LinesCase{"NoLineEnd", "abc", {"abc"}},
        LinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, LinesCase{"LfOnly", "a\nb\n", {"a", "b"}},
        LinesCase{"CrOnly", "a\rb\r", {"a", "b"}}, LinesCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        LinesCase{"EmptyLines", "\r\n\r\nx", {"", "", "x"}}, LinesCase{"LfThenCr", "a\n\rb", {"a", "", "b"}},
        LinesCase{"CtrlZEndsInput", std::string("ab\x1a\r\ncd", 7), {"ab"}},
        LinesCase{"CtrlZAtLineStart", std::string("ab\r\n\x1a" "cd", 7), {"ab"}},
        LinesCase{"CtrlZFirst", std::string("\x1a" "ab", 3), {}}),
    [](const auto& info) { return info.param.name; });

TEST(LineReaderTest, LinesLongerThanTheBufferArriveWholeAndCrLfAcrossTheBufferEdgeIsOneEnd) {
  const std::size_t buffer = LineReader::kBufferSize;
  const std::string longLine(buffer - 1, 'x');  // its CR is the buffer's last byte, its LF the next one's first
  const std::string longer(3 * buffer + 17, 'y');
  const auto lines = ReadAllLines(longLine + "\r\n" + longer + "\r\nz");
  // Were the CR and LF across the edge taken as two ends, an empty line would make this 4.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], longer);
  EXPECT_EQ(lines[2], "z");
}

TEST(LineReaderTest, CapitalsTurnTheLettersAToZOfEveryBufferIntoCapitals) {
  const std::string longLine(LineReader::kBufferSize + 5, 'q');  // the second buffer starts inside it
  const std::string path = "abc\r\n" + longLine + "\n" + std::string("mixed <eor> \xe8\xe9 z\x1a" "after");
  EXPECT_EQ(ReadAllLines(path, LetterCase::Capitals),
            (std::vector<std::string>{"ABC", std::string(longLine.size(), 'Q'), "MIXED <EOR> \xe8\xe9 Z"}));
  EXPECT_EQ(ReadAllLines(path)[0], "abc");
}

// Two full buffers and 10 bytes give three reports, the last equal to the total; finding the end
// adds no fourth.
TEST(LineReaderTest, TellsTheProgressAfterEachPieceReadOfTheSourcesSize) {
  const std::string bytes(2 * LineReader::kBufferSize + 10, 'x');
  MemorySource source(bytes);
  std::vector<std::uint64_t> told;
  const Progress progress = [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, bytes.size());
    told.push_back(done);
  };
  LineReader reader(source, LetterCase::AsRead, &progress);
  std::string line;
  while (reader.ReadLine(line)) {
  }
  EXPECT_EQ(told, (std::vector<std::uint64_t>{LineReader::kBufferSize, 2 * LineReader::kBufferSize, bytes.size()}));
}

struct EndMarkCase {
  std::string name;
  std::string bytes;
  bool textAfter;
};

class TextAfterEndMarkTest : public ::testing::TestWithParam<EndMarkCase> {};

TEST_P(TextAfterEndMarkTest, LooksPastByte26ForText) {
  MemorySource source(GetParam().bytes);
  LineReader reader(source);
  std::string line;
  // The lines are read to the end before the reader is asked about text after the mark.
  while (reader.ReadLine(line)) {
  }
  EXPECT_EQ(reader.TextAfterEndMark(), GetParam().textAfter);
}

// Blanks, line ends and a second byte 26 do not count as text. The last case puts two buffers of
// spaces before its "x", so looking only at the buffer that holds the mark would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextAfterEndMarkTest,
    ::testing::Values(EndMarkCase{"NoMark", "ab\r\ncd", false}, EndMarkCase{"BlanksAfter", "ab\x1a \t\r\n\x1a", false},
                      EndMarkCase{"TextAfter", "ab\x1a\r\n<EOR>", true},
                      EndMarkCase{"TextInALaterBuffer",
                                  "ab\x1a" + std::string(2 * LineReader::kBufferSize, ' ') + "x", true}),
    [](const auto& info) { return info.param.name; });

TEST(LineWriterTest, GathersCrLfLinesAndCommitsThemToTheSink) {
  MemorySink sink;
  LineWriter writer(sink);
  writer.WriteLine("START-OF-LOG: 3.0");
  writer.WriteLine("");
  EXPECT_FALSE(sink.Committed().has_value());
  writer.Commit();
  EXPECT_EQ(sink.Committed(), "START-OF-LOG: 3.0\r\n\r\n");
}

}  // namespace
}  // namespace tarvelo
