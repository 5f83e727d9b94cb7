// tarvelo-convert as Windows users run it: names and arguments in any script, "\" and drive
// letters in paths, the console's line ends, and the Cabrillo file on standard output unchanged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestFiles.h"
#include "ToolRun.h"

namespace tarvelo {
namespace {

using test::ReadBytes;
using test::RunTool;
using test::TempDir;

const std::string kAdif =
    "Test log\r\n<EOH>\r\n"
    "<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>7<SRX:1>5<EOR>\r\n";

// Writes `bytes` to `name`, a UTF-8 path inside `dir` (the system's narrow form would lose its letters).
std::filesystem::path WriteUtf8(const TempDir& dir, const std::u8string& name) {
  const std::filesystem::path path = dir.path() / std::filesystem::path(name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << kAdif;
  return path;
}

TEST(WindowsCommandTest, NamesAndArgumentsKeepEveryLetter) {
  TempDir dir;
  WriteUtf8(dir, u8"Dziennik Łódź/Šabé.adi");
  const auto result = RunTool({"-c", "x1y", "-t", "IARU-HF", "--name", "Łódź", "Dziennik Łódź\\Šabé.adi"}, dir);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Cabrillo file is saved as:\nDziennik Łódź\\x1y.log\n"), std::string::npos) << result.out;
  const std::string file = ReadBytes(dir.path() / std::filesystem::path(u8"Dziennik Łódź/x1y.log"));
  EXPECT_NE(file.find("NAME: \xa3\xd3" "D\x8f\r\n"), std::string::npos);  // ŁÓDŹ in Windows-1250
}

TEST(WindowsCommandTest, ADriveRelativePathWritesBesideTheLog) {
  TempDir dir;
  WriteUtf8(dir, u8"log.adi");
  const std::string drive = dir.path().root_name().string();  // "C:": that drive's folder is the run's own
  const auto result = RunTool({"-q", "-c", "x1y", "-t", "IARU-HF", drive + "log.adi"}, dir);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"log.adi", "x1y.log"}));
}

TEST(WindowsCommandTest, ASecondRunReplacesTheFirstRunsFile) {
  TempDir dir;
  WriteUtf8(dir, u8"log.adi");
  ASSERT_EQ(RunTool({"-q", "-c", "x1y", "-t", "IARU-HF", "log.adi"}, dir).status, 0);
  const auto again = RunTool({"-q", "-c", "x1y", "-t", "IARU-HF", "--club", "Second", "log.adi"}, dir);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(ReadBytes(dir.path() / "x1y.log").find("CLUB: SECOND\r\n"), std::string::npos);
  EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"log.adi", "x1y.log"}));
}

TEST(WindowsCommandTest, TheConsoleGetsOneLineEndPerLineAndStandardOutputTheFileAsItIs) {
  TempDir dir;
  WriteUtf8(dir, u8"log.adi");
  const auto summary = RunTool({"-c", "x1y", "-t", "IARU-HF", "log.adi"}, dir, true);
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.out.rfind("Cabrillo file is saved as:\r\nx1y.log\r\n1 QSO line written.\r\n", 0), 0u) << summary.out;
  EXPECT_EQ(summary.out.find("\r\r"), std::string::npos);

  const auto piped = RunTool({"-c", "x1y", "-t", "IARU-HF", "-o", "-", "log.adi"}, dir, true);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, ReadBytes(dir.path() / "x1y.log"));
  EXPECT_EQ(piped.err.rfind("Cabrillo file is saved as:\r\nstandard output\r\n", 0), 0u) << piped.err;
}

// As /dev/null is elsewhere: the run completes, no file is made, and the summary names the device.
TEST(WindowsCommandTest, AnOutputOfADeviceNameIsWrittenIntoTheDevice) {
  TempDir dir;
  WriteUtf8(dir, u8"log.adi");
  for (const std::string output : {"NUL", "nul.log", "Nul.txt"}) {
    SCOPED_TRACE(output);
    const auto result = RunTool({"-c", "x1y", "-t", "IARU-HF", "-o", output, "log.adi"}, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("Cabrillo file is saved as:\n" + output + "\n", 0), 0u) << result.out;
    EXPECT_EQ(test::FileNames(dir.path()), (std::vector<std::string>{"log.adi"}));
  }
}

}  // namespace
}  // namespace tarvelo
