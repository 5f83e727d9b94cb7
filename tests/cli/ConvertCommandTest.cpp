// Runs the built tarvelo-convert as a script would: exit status, stdout, stderr, the file written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "Platform.h"
#include "TestFiles.h"
#include "ToolRun.h"
#include "tarvelo/Version.h"

namespace tarvelo {
namespace {

using test::ReadBytes;
using test::TempDir;

using Result = test::ToolResult;
using test::RunTool;

const std::string kAdif =
    "Test log\r\n<EOH>\r\n"
    "<CALL:4>W1AW<FREQ:6>14.025<MODE:5>PSK31<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>7<SRX:1>5"
    "<STATE:2>CT<GRIDSQUARE:4>FN31<MY_GRIDSQUARE:6>JO90AB<EOR>\r\n"
    "<CALL:5>DL1AB<FREQ:5>7.010<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<SRX:2>14<EOR>\r\n";

const std::string kHeader =
    "START-OF-LOG: 3.0\r\nCONTEST: IARU-HF\r\nCALLSIGN: X1Y/P\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n"
    "CATEGORY-BAND: ALL\r\nCATEGORY-MODE: CW\r\nCATEGORY-POWER: LOW\r\nCATEGORY-TRANSMITTER: ONE\r\n"
    "CATEGORY-STATION: FIXED\r\nCATEGORY-ASSISTED: ASSISTED\r\nLOCATION: DX\r\nCLAIMED-SCORE: 0\r\nCLUB: \r\n"
    "NAME: \r\nADDRESS: \r\nOPERATORS: \r\nCREATED-BY: TARVELO V." + std::string(kVersion) + "\r\n";

TEST(ConvertCommandTest, WritesTheFileAndPrintsTheSummary) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  const Result result = RunTool({"-c", "x1y/p", "-t", "iaru-hf", "log.adi"}, dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "Cabrillo file is saved as:\nx1y_p.log\n2 QSO lines written.\n\nSENT GROUP: '7' is put to Cabrillo file\n\n"
            "RCVD GROUPS in Cabrillo file (examples): 5, 14\n");
  EXPECT_EQ(result.err,
            "warning: 1 QSO has no sent exchange (line 4 of the ADIF file).\n"
            "warning: CATEGORY-MODE is CW, but 1 QSO is in another mode (line 3 of the ADIF file).\n");
  EXPECT_EQ(ReadBytes(dir.path() / "x1y_p.log"),
            kHeader +
                "QSO: 14025 RY 2023-04-15 1200 X1Y/P         599 7          W1AW          599 5          \r\n"
                "QSO:  7010 CW 2023-04-15 1201 X1Y/P         599            DL1AB         599 14         \r\n"
                "END-OF-LOG:\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "log.adi"), kAdif);
}

TEST(ConvertCommandTest, OptionsReachTheFile) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  const std::vector<std::string> args = {"-c", "x1y", "-t", "PACCdigi", "--digital", "distinct",
                                         "--serial-format", "2", "--state-as-srx", "--received", "srx",
                                         "--club", "Füredi RK", "-o", "out/my.LOG", "-q", "log.adi"};
  const Result result = RunTool(args, dir);  // the folder "out" is not there yet
  std::filesystem::create_directory(dir.path() / "out");
  const Result again = RunTool(args, dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.substr(0, 24), "Cannot create \"out/my.LO");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "");
  const std::string file = ReadBytes(dir.path() / "out" / "my.LOG");
  EXPECT_NE(file.find("CONTEST: PACCdigi\r\n"), std::string::npos);
  EXPECT_NE(file.find("CATEGORY-MODE: DIGITAL\r\n"), std::string::npos);
  EXPECT_NE(file.find("CLUB: F\xdcREDI RK\r\n"), std::string::npos);
  EXPECT_NE(file.find("QSO: 14025 PS 2023-04-15 1200 X1Y           599 JO90       W1AW          599 CT         \r\n"),
            std::string::npos);
  EXPECT_NE(file.find("QSO:  7010 CW 2023-04-15 1201 X1Y           599            DL1AB         599 14         \r\n"),
            std::string::npos);
}

const std::string kHelpLine = "Run tarvelo-convert --help for the options.\n";

// What tarvelo-convert prints for a command line it refuses.
std::string Refused(const std::string& message) { return "tarvelo-convert: " + message + "\n" + kHelpLine; }

struct FailureCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string err;  // "{dir}" stands for the test's folder
  bool written;     // whether x1y.log exists afterwards
};

class ConvertCommandFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConvertCommandFailureTest, ExitsWithItsStatusAndMessage) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  dir.Write("noheader.adi", "Test log\r\n<CALL:4>W1AW<EOR>\r\n");
  dir.Write("bad.adi", "<EOH>\n<CALL:4>W1AW<FREQ:6>14.025<MODE:X>CW<EOR>");
  dir.Write("escape.adi", "<CALL:9>W1AW\x1b[31m\x07<FREQ:6>14.025<EOR>");
  dir.Write("x1y.adi", kAdif);
  dir.Write("bad.toml", "contest = [{ name = \"MY-TEST\" }]\n[[sent]]\nlabel = \"nr\"\nwidth = 99\nserial = true\n");
  dir.Write("two.toml", "contest = [{ name = \"A-TEST\" }, { name = \"B-TEST\" }]\n");
  std::filesystem::create_directory(dir.path() / "folder");
  if (GetParam().name == "SourceIsADevice") TARVELO_SKIP_ON_WINDOWS("/dev");
  const Result result = RunTool(GetParam().args, dir);
  std::string err = GetParam().err;
  if (const auto at = err.find("{dir}"); at != std::string::npos) err.replace(at, 5, dir.path().string());
  EXPECT_EQ(result.status, GetParam().status);
  if (err.empty()) {
    EXPECT_NE(result.err.find("tarvelo-convert: "), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.err, err);
  }
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::filesystem::exists(dir.path() / "x1y.log"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertCommandFailureTest,
    ::testing::Values(
        FailureCase{"NoArguments", {}, 2, "Usage: tarvelo-convert [OPTIONS] [ADIF_FILE]\n" + kHelpLine, false},
        FailureCase{"NoCall", {"-t", "IARU-HF", "log.adi"}, 2, Refused("Used call is required!"), false},
        FailureCase{"NoContest", {"-c", "x1y", "log.adi"}, 2,
                    Refused("Select Contest name! Name the contest with -t, such as -t CQ-WW-CW."), false},
        FailureCase{"NoFile", {"-c", "x1y", "-t", "IARU-HF"}, 2, Refused("No source file!"), false},
        FailureCase{"MissingFile", {"-c", "x1y", "-t", "IARU-HF", "Absent.adi"}, 2,
                    Refused("File \"Absent.adi\" does not exist!"), false},
        FailureCase{"SourceIsAFolder", {"-c", "x1y", "-t", "IARU-HF", "folder"}, 2,
                    Refused("File \"folder\" is not a regular file!"), false},
        FailureCase{"SourceIsADevice", {"-c", "x1y", "-t", "IARU-HF", "/dev/zero"}, 2,
                    Refused("File \"/dev/zero\" is not a regular file!"), false},
        FailureCase{"SameFile", {"-c", "x1y", "-t", "IARU-HF", "-o", "x1y.adi", "x1y.adi"}, 2,
                    Refused("Source and Cabrillo file are the same file!"), false},
        FailureCase{"CallOfTheConsole", {"-c", "con", "-t", "IARU-HF", "log.adi"}, 2,
                    Refused("The call used gives the file name \"con.log\", which Windows keeps for a device. "
                            "Give -o another name."),
                    false},
        FailureCase{"CallOfTheNullDevice", {"-c", "Nul", "-t", "IARU-HF", "log.adi"}, 2,
                    Refused("The call used gives the file name \"nul.log\", which Windows keeps for a device. "
                            "Give -o another name."),
                    false},
        FailureCase{"CallOfAPort", {"-c", "COM7", "-t", "IARU-HF", "log.adi"}, 2,
                    Refused("The call used gives the file name \"com7.log\", which Windows keeps for a device. "
                            "Give -o another name."),
                    false},
        FailureCase{"ClaimedScoreEmpty", {"-c", "x1y", "-t", "IARU-HF", "--claimed-score", "", "log.adi"}, 2,
                    Refused("The claimed score must be digits (0 when none is claimed)!"), false},
        FailureCase{"ClaimedScoreNotDigits", {"-c", "x1y", "-t", "IARU-HF", "--claimed-score", "12a", "log.adi"}, 2,
                    Refused("The claimed score must be digits (0 when none is claimed)!"), false},
        FailureCase{"FirstSerialOfTwentyDigits",
                    {"-c", "x1y", "-t", "IARU-HF", "--auto-increase", "--sent-text", "12345678901234567890", "log.adi"}, 2,
                    Refused("The first serial number must be a whole number up to 2147483647!"), false},
        FailureCase{"FirstSerialNotANumber", {"-c", "x1y", "-t", "IARU-HF", "--auto-increase", "--sent-text", "15 DX", "log.adi"},
                    2, Refused("The first serial number must be a whole number up to 2147483647!"), false},
        FailureCase{"SerialPastTheLast",
                    {"-c", "x1y", "-t", "IARU-HF", "--auto-increase", "--sent-text", "2147483647", "log.adi"}, 1,
                    "Error in line 4: The serial number passed 2147483647.\n"
                    "<CALL:5>DL1AB<FREQ:5>7.010<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<SRX:2>14<EOR>\n",
                    false},
        FailureCase{"NoHeaderEnd", {"-c", "x1y", "-t", "IARU-HF", "noheader.adi"}, 1,
                    "<EOH> not found - no valid ADIF file!\n", false},
        FailureCase{"RecordError", {"-c", "x1y", "-t", "IARU-HF", "--strict", "bad.adi"}, 1,
                    "Error in line 2: The MODE tag is malformed.\n<CALL:4>W1AW<FREQ:6>14.025<MODE:X>CW<EOR>\n", false},
        FailureCase{"RecordErrorWithEscapes", {"-c", "x1y", "-t", "IARU-HF", "--strict", "escape.adi"}, 1,
                    "Error in line 1: MODE is missing.\n<CALL:9>W1AW?[31M?<FREQ:6>14.025<EOR>\n", false},
        FailureCase{"FileFailure", {"-c", "x1y", "-t", "IARU-HF", "-o", "folder", "log.adi"}, 1,
                    "Cannot create \"folder\": Is a directory\n", false},
        FailureCase{"NoContestName", {"-c", "x1y", "-t", "   ", "log.adi"}, 1, "No contest name given.\n", false},
        FailureCase{"PeriodNotADateAndTime", {"-c", "x1y", "-t", "IARU-HF", "--to", "2023-04-15", "log.adi"}, 2,
                    Refused("The contest period's end is not a date and time (YYYY-MM-DD HH:MM)!"), false},
        FailureCase{"PeriodBackwards",
                    {"-c", "x1y", "-t", "IARU-HF", "--from", "2023-04-15 12:00", "--to", "2023-04-15 11:00", "log.adi"},
                    2, Refused("The contest period ends before it starts!"), false},
        FailureCase{"UnknownOption", {"-c", "x1y", "-t", "IARU-HF", "--colour", "log.adi"}, 2, "", false},
        FailureCase{"ControlCharacter", {"-c", "x1y", "-t", "IARU-HF", "--name", "a\nb", "log.adi"}, 2, "", false},
        FailureCase{"NotInList", {"-c", "x1y", "-t", "IARU-HF", "--power", "5W", "log.adi"}, 2, "", false},
        FailureCase{"UnknownPart", {"-c", "x1y", "-t", "ARRL-FD", "--sent-part", "cls=2A", "log.adi"}, 2,
                    Refused("\"cls\" is no sent part of the ARRL-FD line; its sent parts are: class, sec."), false},
        FailureCase{"PartNotLabelled", {"-c", "x1y", "-t", "ARRL-FD", "--sent-part", "2A", "log.adi"}, 2, "", false},
        FailureCase{"PartOfNoField", {"-c", "x1y", "-t", "NAQP-CW", "--received-part", "qth=STATE|", "log.adi"}, 2,
                    "", false},
        FailureCase{"BadLayoutFile", {"-c", "x1y", "--layout", "bad.toml", "log.adi"}, 2,
                    Refused("Layout file \"bad.toml\", line 4: \"width\" must be a whole number from 1 to 64"), false},
        FailureCase{"NoLayoutFile", {"-c", "x1y", "--layout", "none.toml", "log.adi"}, 2, "", false},
        FailureCase{"LayoutOfTwoContests", {"-c", "x1y", "--layout", "two.toml", "log.adi"}, 2,
                    Refused("--layout two.toml names several contests (A-TEST, B-TEST); choose one with -t"), false},
        FailureCase{"ContestNotInLayout", {"-c", "x1y", "-t", "C-TEST", "--layout", "two.toml", "log.adi"}, 2, "", false},
        FailureCase{"BadGridLocator", {"-c", "x1y", "-t", "ARRL-VHF-JUN", "--grid-locator", "FN-31", "log.adi"}, 2,
                    Refused("The grid locator may hold only letters and digits (such as FN42EB)!"), false}),
    [](const auto& info) { return info.param.name; });

TEST(ConvertCommandTest, NoContestNameLeavesAnOlderFileAsItWas) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  dir.Write("x1y.log", "an older log");
  EXPECT_EQ(RunTool({"-c", "x1y", "-t", " \t", "log.adi"}, dir).status, 2);  // a tab is refused first
  EXPECT_EQ(RunTool({"-c", "x1y", "-t", "  ", "log.adi"}, dir).status, 1);
  EXPECT_EQ(ReadBytes(dir.path() / "x1y.log"), "an older log");
}

TEST(ConvertCommandTest, SoapboxAndAddressTakeOneValueEach) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  const Result result =
      RunTool({"-c", "x1y", "-t", "IARU-HF", "--soapbox", "Nice", "--address", "Main St 1", "log.adi", "-q"}, dir);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string file = ReadBytes(dir.path() / "x1y.log");
  EXPECT_NE(file.find("SOAPBOX: NICE\r\n"), std::string::npos);
  EXPECT_NE(file.find("ADDRESS: MAIN ST 1\r\n"), std::string::npos);
}

#ifndef _WIN32
// Open streams, FIFOs and signals are POSIX matters; on Windows the file on standard output and the
// console's line ends are tested below.

// Runs the program in `folder` with its standard output and standard error opened on `out` and `err`
// (standard output appended to where `append`), and returns its exit status.
int RunWithStreams(const std::vector<std::string>& args, const TempDir& folder, const std::string& out,
                   const std::string& err, bool append = false) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::chdir(folder.path().c_str());
    const int outDescriptor = ::open(out.c_str(), append ? O_WRONLY | O_APPEND : O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errDescriptor = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(outDescriptor, STDOUT_FILENO);
    ::dup2(errDescriptor, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(TARVELO_CONVERT)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(TARVELO_CONVERT, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program in `folder` with its standard output appended to `file`, which holds `earlier`.
Result RunIntoAppendedFile(const std::vector<std::string>& args, const TempDir& folder, const std::string& file,
                           const std::string& earlier) {
  const std::string errPath = (folder.path() / ".stderr").string();
  std::filesystem::remove(file);
  folder.Write(std::filesystem::path(file).filename().string(), earlier);
  Result result;
  result.status = RunWithStreams(args, folder, file, errPath, true);
  result.out = ReadBytes(file);
  result.err = ReadBytes(errPath);
  std::filesystem::remove(errPath);
  return result;
}

struct FullStreamCase {
  std::string name;
  std::vector<std::string> args;
  bool outFull;     // standard output on /dev/full, else standard error
  int status;
  std::string err;  // standard error, when it is not the full one
};

class FullStreamTest : public ::testing::TestWithParam<FullStreamCase> {};

TEST_P(FullStreamTest, ATextThatCannotBePrintedFailsTheRun) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  const std::string file = (dir.path() / "stream.txt").string();
  const FullStreamCase& c = GetParam();
  const int status = RunWithStreams(c.args, dir, c.outFull ? "/dev/full" : file, c.outFull ? file : "/dev/full");
  EXPECT_EQ(status, c.status);
  if (c.outFull) {
    EXPECT_EQ(ReadBytes(file), c.err);
  }
}

const std::string kWarnings =
    "warning: 1 QSO has no sent exchange (line 4 of the ADIF file).\n"
    "warning: CATEGORY-MODE is CW, but 1 QSO is in another mode (line 3 of the ADIF file).\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FullStreamTest,
    ::testing::Values(
        FullStreamCase{"Summary", {"-c", "x1y", "-t", "IARU-HF", "log.adi"}, true, 1,
                       "Cannot write the summary: No space left on device; the Cabrillo file is written all the same.\n" +
                           kWarnings},
        FullStreamCase{"QuietHasNoSummaryToWrite", {"-q", "-c", "x1y", "-t", "IARU-HF", "log.adi"}, true, 0, kWarnings},
        FullStreamCase{"Warnings", {"-q", "-c", "x1y", "-t", "IARU-HF", "log.adi"}, false, 1, ""},
        FullStreamCase{"FileOnStandardOutput", {"-c", "x1y", "-t", "IARU-HF", "-o", "-", "log.adi"}, true, 1,
                       "Cannot write to standard output: No space left on device\n"},
        FullStreamCase{"Help", {"--help"}, true, 1,
                       "tarvelo-convert: Cannot write to standard output: No space left on device\n"}),
    [](const auto& info) { return info.param.name; });

class StreamOutputTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StreamOutputTest, IsWrittenIntoTheOpenStreamWithoutTruncatingIt) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  const std::string file = (dir.path() / "acc.txt").string();
  const Result result = RunIntoAppendedFile({"-c", "x1y/p", "-t", "iaru-hf", "-o", GetParam(), "log.adi"}, dir, file,
                                            "earlier text\n");
  EXPECT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(result.out.rfind("earlier text\nSTART-OF-LOG: 3.0\r\n", 0), 0u);
  EXPECT_EQ(result.out.substr(result.out.size() - 13), "END-OF-LOG:\r\n");
  EXPECT_NE(result.err.find("Cabrillo file is saved as:\n"), std::string::npos);  // the summary on stderr
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"acc.txt", "log.adi"}));  // no temporary file, no x1y_p.log
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamOutputTest,
                         ::testing::Values("-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name == "_" ? std::string("Dash") : name;
                         });

TEST(FifoOutputTest, AFifoThatNobodyReadsIsRefusedAtOnce) {
  TempDir dir;
  dir.Write("log.adi", kAdif);
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  const Result result = RunTool({"-c", "x1y", "-t", "IARU-HF", "-o", "pipe", "log.adi"}, dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Nothing reads from \"pipe\"; start the program that reads it first.\n");
}

#endif

TEST(ConvertCommandTest, NoEscapeSequenceReachesTheTerminal) {
  TARVELO_SKIP_ON_WINDOWS("control characters in file names");
  TempDir dir;
  dir.Write("log.adi", "log\r\n<EOH>\r\n<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200"
                       "<STX:11>1\x1b]0;PWNED\a<SRX:1>5<EOR>\r\n");
  // A C1 code passes the refusal of control characters, and is echoed in the list's message.
  const Result usage = RunTool({"-c", "x1y", "-t", "IARU-HF", "--power", "\xc2\x9b" "2JHIGH", "log.adi"}, dir);
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("\"?2JHIGH\""), std::string::npos) << usage.err;
  EXPECT_EQ(usage.err.find("\xc2\x9b"), std::string::npos) << usage.err;
  const Result run = RunTool({"-c", "x1y", "-t", "IARU-HF", "-o", "out\x1b[2J.log", "log.adi"}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  for (const std::string& text : {usage.err, run.out, run.err}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\a'), std::string::npos) << text;
  }
  EXPECT_NE(run.out.find("saved as:\nout?[2J.log\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("SENT GROUP: '1?]0;PWNED' is put"), std::string::npos) << run.out;  // trimmed
  EXPECT_NE(ReadBytes(dir.path() / "out\x1b[2J.log").find(" 1?]0;PWNED? "), std::string::npos);
}

#ifndef _WIN32
class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, AnInterruptedRunRemovesItsTemporaryFileAndKeepsTheOlderOne) {
  TempDir dir;
  std::string adif = "log\r\n<EOH>\r\n";
  const std::string record = "<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<SRX:2>14<EOR>\r\n";
  adif.reserve(record.size() * 400000 + 16);
  for (int i = 0; i < 400000; ++i) adif += record;
  dir.Write("log.adi", adif);
  dir.Write("x1y.log", "an older log");
  const pid_t child = ::fork();
  if (child == 0) {
    ::chdir(dir.path().c_str());
    const rlimit noCore{0, 0};  // SIGQUIT must not leave a core file in the folder looked at
    ::setrlimit(RLIMIT_CORE, &noCore);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(TARVELO_CONVERT, TARVELO_CONVERT, "-c", "x1y", "-t", "IARU-HF", "log.adi", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // As soon as the temporary file is there the run is stopped, so that the signal finds it mid-run.
  bool seen = false;
  for (int i = 0; i < 20000 && !seen; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().filename().string().rfind(".x1y.log.", 0) == 0) seen = true;
    }
    if (seen) ::kill(child, SIGSTOP);
    else ::usleep(100);
  }
  ASSERT_TRUE(seen);
  ::kill(child, GetParam());
  ::kill(child, SIGCONT);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), GetParam());
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"log.adi", "x1y.log"}));
  EXPECT_EQ(ReadBytes(dir.path() / "x1y.log"), "an older log");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE),
                         [](const auto& info) { return std::string(::strsignal(info.param)).substr(0, 4) + std::to_string(info.param); });

#endif

TEST(ConvertCommandTest, ALayoutOfTheListIsPrintedAndReadBack) {
  TempDir dir;
  const Result printed = RunTool({"--print-layout", "arrl-fd"}, dir);
  EXPECT_EQ(printed.status, 0);
  EXPECT_NE(printed.out.find("{ name = \"ARRL-FD\""), std::string::npos) << printed.out;
  dir.Write("fd.toml", printed.out);
  dir.Write("log.adi", kAdif);
  const Result run = RunTool({"-q", "-c", "x1y", "-t", "ARRL-FD", "--layout", "fd.toml", "--sent-part", "class=2a",
                              "--sent-part", "sec=ct", "log.adi"},
                             dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadBytes(dir.path() / "x1y.log").find("X1Y           2A  CT  DL1AB"), std::string::npos);
  EXPECT_EQ(RunTool({"--print-layout", "NO-SUCH"}, dir).status, 2);
}

TEST(ConvertCommandTest, HelpAndVersion) {
  TempDir dir;
  const Result help = RunTool({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tarvelo-convert [OPTIONS] [ADIF_FILE]"), std::string::npos);
  EXPECT_NE(help.out.find("Example:"), std::string::npos);
  const Result version = RunTool({"--version"}, dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tarvelo-convert " + std::string(kVersion) + "\n" + std::string(kLicenceLines) + "\n");
}

}  // namespace
}  // namespace tarvelo
