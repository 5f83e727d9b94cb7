#include "TextFile.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace tarvelo {
namespace {

using test::ReadBytes;
using test::TempDir;

std::vector<std::string> ReadAllLines(const std::string& path, LetterCase letters = LetterCase::AsRead) {
  LineReader reader(path, letters);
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
  TempDir dir;
  EXPECT_EQ(ReadAllLines(dir.Write("in.adi", GetParam().bytes)), GetParam().lines);
}

TEST_P(LineReaderTest, CountsTheLinesItWouldRead) {
  TempDir dir;
  const std::string path = dir.Write("in.adi", GetParam().bytes);
  EXPECT_EQ(LineReader(path).CountRemainingLines(), static_cast<std::int64_t>(GetParam().lines.size()));
  LineReader reader(path);
  std::string line;
  if (reader.ReadLine(line)) {
    EXPECT_EQ(reader.CountRemainingLines() + 1, static_cast<std::int64_t>(GetParam().lines.size()));
  }
}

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
  TempDir dir;
  const std::size_t buffer = LineReader::kBufferSize;
  const std::string longLine(buffer - 1, 'x');  // its CR is the buffer's last byte, its LF the next one's first
  const std::string longer(3 * buffer + 17, 'y');
  const std::string path = dir.Write("in.adi", longLine + "\r\n" + longer + "\r\nz");
  const auto lines = ReadAllLines(path);
  EXPECT_EQ(LineReader(path).CountRemainingLines(), 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], longer);
  EXPECT_EQ(lines[2], "z");
}

TEST(LineReaderTest, CapitalsTurnTheLettersAToZOfEveryBufferIntoCapitals) {
  TempDir dir;
  const std::string longLine(LineReader::kBufferSize + 5, 'q');  // the second buffer starts inside it
  const std::string path =
      dir.Write("in.adi", "abc\r\n" + longLine + "\n" + std::string("mixed <eor> \xe8\xe9 z\x1a" "after"));
  EXPECT_EQ(ReadAllLines(path, LetterCase::Capitals),
            (std::vector<std::string>{"ABC", std::string(longLine.size(), 'Q'), "MIXED <EOR> \xe8\xe9 Z"}));
  EXPECT_EQ(ReadAllLines(path)[0], "abc");
}

TEST(LineReaderTest, MissingFileIsAFileErrorNamingTheFile) {
  TempDir dir;
  const std::string path = (dir.path() / "absent.adi").string();
  try {
    LineReader reader(path);
    FAIL() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open \"" + path + "\": No such file or directory");
  }
}

TEST(LineReaderTest, ReadingAFolderIsAFileErrorNamingIt) {
  TempDir dir;
  LineReader reader(dir.path().string());
  std::string line;
  try {
    reader.ReadLine(line);
    FAIL() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot read \"" + dir.path().string() + "\": Is a directory");
  }
}

TEST(LineWriterTest, WritesCrLfLinesAndReplacesTheFile) {
  TempDir dir;
  const std::string path = dir.Write("out.log", "old text that is longer than the new one");
  LineWriter writer(path);
  writer.WriteLine("START-OF-LOG: 3.0");
  writer.WriteLine("");
  writer.Commit();
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(ReadBytes(path), "START-OF-LOG: 3.0\r\n\r\n");
}

TEST(LineWriterTest, UncreatableFileIsAFileErrorNamingTheFile) {
  TempDir dir;
  const std::string path = (dir.path() / "no-such-folder" / "x.log").string();
  try {
    LineWriter writer(path);
    FAIL() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create \"" + path + "\": No such file or directory");
  }
}

}  // namespace
}  // namespace tarvelo
