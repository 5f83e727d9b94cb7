#include "ConversionRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RecordingHost.h"
#include "TestFiles.h"

namespace tarvelo {
namespace {

using test::Box;
using test::ReadBytes;
using test::RecordingHost;
using test::TempDir;

constexpr int kIaruHf = 15;

const std::string kStart =
    "START-OF-LOG: 3.0\r\n"
    "CONTEST: IARU-HF\r\nCALLSIGN: X1Y\r\nCATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: ALL\r\n"
    "CATEGORY-MODE: CW\r\nCATEGORY-POWER: LOW\r\nCATEGORY-TRANSMITTER: ONE\r\nCATEGORY-STATION: FIXED\r\n"
    "CATEGORY-ASSISTED: ASSISTED\r\nLOCATION: DX\r\nCLAIMED-SCORE: 0\r\nCLUB: \r\nNAME: \r\nADDRESS: \r\n"
    "OPERATORS: \r\nCREATED-BY: TARVELO V.3.12\r\n";

const std::string kRecordA = "<call:4>K1AB<freq:6>14.025<mode:2>CW<qso_date:8>20230415<time_on:4>1200<stx:1>1<srx:2>14<eor>";
const std::string kLineA = "QSO: 14025 CW 2023-04-15 1200 X1Y           599 1          K1AB          599 14         \r\n";
const std::string kRecordB = "<CALL:4>W2CD<FREQ:5>7.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<STX:1>2<SRX:1>5<EOR>";
const std::string kLineB = "QSO:  7025 CW 2023-04-15 1201 X1Y           599 2          W2CD          599 5          \r\n";
const std::string kBadRecord = "<CALL:4>N3EF<FREQ:6>14.030<MODE:X>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<EOR>";
const std::string kHeader = "Test log\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";

class ConversionRunTest : public ::testing::Test {
 protected:
  ConversionOptions Options(const std::string& source) const {
    ConversionOptions options;
    options.SourceFile = source;
    options.CallUsed = "X1Y";
    options.ContestIndex = kIaruHf;
    options.ContestName = "IARU-HF";
    return options;
  }
  RunOutcome Convert(const std::string& adif) {
    options = Options(dir.Write("log.adi", adif));
    return RunConversion(options, host);
  }
  std::string OutputPath() const { return (dir.path() / "x1y.log").string(); }
  std::string Output() const { return ReadBytes(OutputPath()); }

  TempDir dir;
  RecordingHost host;
  ConversionOptions options;
};

TEST_F(ConversionRunTest, ACompletedRunWritesTheFileReportsItAndShowsThePreview) {
  const std::string adif = kHeader + kRecordA + "\r\n" + kRecordB + "\r\n";
  EXPECT_EQ(Convert(adif), RunOutcome::Completed);
  EXPECT_EQ(Output(), kStart + kLineA + kLineB + "END-OF-LOG:\r\n");
  EXPECT_EQ(ReadBytes(options.SourceFile), adif);
  const std::vector<std::string> expected = {
      "SetProgressRange 5",  "SetProgressPosition 0", "SetProgressVisible true", "StepProgress", "StepProgress",
      "StepProgress",        "StepProgress",          "PumpEvents",              "StepProgress", "PumpEvents",
      "SetProgressVisible false", "ShowSummary", "LoadPreview " + OutputPath(), "ShowPreview X1Y.LOG"};
  EXPECT_EQ(host.calls, expected);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].icon, BoxIcon::Information);
  EXPECT_EQ(host.boxes[0].text, "Cabrillo file is saved as:\n" + OutputPath() +
                                    "\n2 QSO lines written.\n\nSENT GROUPS in Cabrillo file (examples): 1, 2\n\n"
                                    "RCVD GROUPS in Cabrillo file (examples): 14, 5\n");
  EXPECT_EQ(host.warnings, std::vector<std::string>{});
  EXPECT_EQ(host.previewText.substr(0, 18), "START-OF-LOG: 3.0\n");
  EXPECT_EQ(options.SentGroupText, "");
}

struct CheckCase {
  std::string name;
  std::function<void(ConversionOptions&, const TempDir&)> change;
  std::string message;  // "{dir}" stands for the test's folder
};

class RunChecksTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RunChecksTest, RefusesBeforeAnyFileIsTouched) {
  TempDir dir;
  const std::string source = dir.Write("log.adi", kHeader + kRecordA);
  ConversionOptions options;
  options.SourceFile = source;
  options.CallUsed = "X1Y";
  options.ContestIndex = kIaruHf;
  GetParam().change(options, dir);
  RecordingHost host;
  EXPECT_EQ(RunConversion(options, host), RunOutcome::Refused);
  std::string message = GetParam().message;
  if (const auto at = message.find("{dir}"); at != std::string::npos) message.replace(at, 5, dir.path().string());
  EXPECT_EQ(host.calls, std::vector<std::string>{"ShowBox Error"});
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].icon, BoxIcon::Error);
  EXPECT_EQ(host.boxes[0].text, message);
  if (GetParam().name != "SameFile") EXPECT_FALSE(std::filesystem::exists(dir.path() / "x1y.log"));
  EXPECT_EQ(ReadBytes(source), kHeader + kRecordA);
  EXPECT_FALSE(std::filesystem::exists("/dev/x1y.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunChecksTest,
    ::testing::Values(
        CheckCase{"NoCallAndNoContest", [](auto& o, auto&) { o.CallUsed = "", o.ContestIndex = 0; },
                  "Used call is required!"},
        CheckCase{"BothFieldNamesMissing",
                  [](auto& o, auto&) {
                    o.SentGroupSource = SentSource::Field;
                    o.ReceivedGroupSource = ReceivedSource::Field;
                  },
                  "ADIF field name is required!"},
        CheckCase{"ReceivedFieldNameMissing", [](auto& o, auto&) { o.ReceivedGroupSource = ReceivedSource::Field; },
                  "ADIF field name is required!"},
        CheckCase{"NoContest", [](auto& o, auto&) { o.ContestIndex = 0; }, "Select Contest name!"},
        CheckCase{"NoSource", [](auto& o, auto&) { o.SourceFile = ""; }, "No source file!"},
        CheckCase{"MissingSource", [](auto& o, const TempDir& d) { o.SourceFile = (d.path() / "LOG.ADI").string(); },
                  "File \"{dir}/LOG.ADI\" does not exist!"},
        CheckCase{"SourceIsAFolder", [](auto& o, const TempDir& d) { o.SourceFile = d.path().string(); },
                  "File \"{dir}\" is not a regular file!"},
        CheckCase{"SourceIsAFifo",
                  [](auto& o, const TempDir& d) {
                    o.SourceFile = (d.path() / "pipe.adi").string();
                    ASSERT_EQ(::mkfifo(o.SourceFile.c_str(), 0600), 0);
                  },
                  "File \"{dir}/pipe.adi\" is not a regular file!"},
        CheckCase{"SourceIsADevice", [](auto& o, auto&) { o.SourceFile = "/dev/null"; },
                  "File \"/dev/null\" is not a regular file!"},
        CheckCase{"SameFile",
                  [](auto& o, const TempDir& d) {
                    o.SourceFile = d.Write("x1y.log", kHeader + kRecordA);
                    std::filesystem::remove(d.path() / "log.adi");
                    std::filesystem::create_symlink(d.path() / "x1y.log", d.path() / "log.adi");
                    o.SourceFile = (d.path() / "log.adi").string();
                  },
                  "Source and Cabrillo file are the same file!"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConversionRunTest, RefusesToWriteOverTheSourceItself) {
  options = Options(dir.Write("x1y.log", kHeader + kRecordA));
  EXPECT_EQ(RunConversion(options, host), RunOutcome::Refused);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Source and Cabrillo file are the same file!");
  EXPECT_EQ(host.boxes[0].caption, "Error");
  EXPECT_EQ(Output(), kHeader + kRecordA);
}

struct PathCase {
  std::string source;
  std::string call;
  std::string output;
  std::string path;
};

class OutputPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(OutputPathTest, NamesTheFileAfterTheCall) {
  ConversionOptions options;
  options.SourceFile = GetParam().source;
  options.CallUsed = GetParam().call;
  options.OutputFile = GetParam().output;
  EXPECT_EQ(OutputPathFor(options), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputPathTest,
                         ::testing::Values(PathCase{"/logs/contest.adi", "X1Y/P", "", "/logs/x1y_p.log"},
                                           PathCase{"log.adi", "X1Y", "", "x1y.log"},
                                           PathCase{"a/b/Log.ADI", "A\\B.C", "", "a/b/a_b.c.log"},
                                           PathCase{"/logs/c.adi", "DL1ÄB", "", "/logs/dl1Äb.log"},
                                           PathCase{"/logs/c.adi", "X1Y", "out/My.LOG", "out/My.LOG"}));

TEST_F(ConversionRunTest, ABareSourceNameGivesABareOutputName) {
  const std::string adif = kHeader + kRecordA + "\r\n";
  dir.Write("log.adi", adif);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  options = Options("log.adi");
  const RunOutcome outcome = RunConversion(options, host);
  std::filesystem::current_path(previous);
  EXPECT_EQ(outcome, RunOutcome::Completed);
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes[0].text.substr(0, 56), "Cabrillo file is saved as:\nx1y.log\n1 QSO line written.\n\n");
  EXPECT_EQ(Output(), kStart + kLineA + "END-OF-LOG:\r\n");
}

struct SplitCase {
  std::string name;
  std::string adif;
  std::string lines;  // the QSO lines expected between header and end
};

class RecordSplittingTest : public ConversionRunTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(RecordSplittingTest, GivesOneQsoLinePerRecord) {
  EXPECT_EQ(Convert(GetParam().adif), RunOutcome::Completed);
  EXPECT_EQ(Output(), kStart + GetParam().lines + "END-OF-LOG:\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordSplittingTest,
    ::testing::Values(
        SplitCase{"LfLineEnds", "x\n<eoh>\n" + kRecordA + "\n" + kRecordB + "\n", kLineA + kLineB},
        SplitCase{"CrLineEnds", "x\r<eoh>\r" + kRecordA + "\r" + kRecordB, kLineA + kLineB},
        SplitCase{"HeaderEndInAnyCase", "x\r\n<EoH>\r\n" + kRecordA, kLineA},
        SplitCase{"RecordOnTheHeaderEndLine", "x <eoh> " + kRecordA + "\r\n" + kRecordB, kLineA + kLineB},
        SplitCase{"TwoRecordsOnOneLine", kHeader + kRecordA + kRecordB + "\r\n", kLineA + kLineB},
        SplitCase{"NextRecordStartsAfterEor",
                  kHeader + kRecordA + kRecordB.substr(0, 20) + "\r\n" + kRecordB.substr(20) + "\r\n",
                  kLineA + kLineB},
        SplitCase{"RecordOverSeveralLines",
                  kHeader + kRecordA.substr(0, 10) + "\r\n" + kRecordA.substr(10, 30) + "\n" + kRecordA.substr(40),
                  kLineA},
        SplitCase{"MarkerBrokenAcrossLines", kHeader + kRecordA.substr(0, kRecordA.size() - 2) + "\r\nr>", kLineA},
        SplitCase{"LastRecordWithoutEorIsDropped", kHeader + kRecordA + "\r\n<CALL:4>W2CD", kLineA},
        SplitCase{"CtrlZEndsTheSource", kHeader + kRecordA + "\r\n" + kRecordB.substr(0, 30) + "\x1a" + "rest<EOR>",
                  kLineA},
        SplitCase{"HeaderOnly", "x\r\n<eoh>", ""},
        SplitCase{"NoHeaderWhenTheFileStartsWithATag", kRecordA + "\n" + kRecordB + "\n", kLineA + kLineB},
        SplitCase{"NoHeaderAfterBlanksAndLineEnds", " \t\r\n\n  " + kRecordA + "\n" + kRecordB, kLineA + kLineB},
        SplitCase{"NoHeaderAfterAByteOrderMark", "\xEF\xBB\xBF" + kRecordA + "\r\n" + kRecordB, kLineA + kLineB},
        SplitCase{"NoHeaderAfterAByteOrderMarkAndBlanks", "\xEF\xBB\xBF \r\n" + kRecordA, kLineA}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConversionRunTest, HeaderOnlyReportsNoGroupsAndWarnsOfNoQsoLine) {
  EXPECT_EQ(Convert("x\r\n<eoh>"), RunOutcome::Completed);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Cabrillo file is saved as:\n" + OutputPath() +
                "\n0 QSO lines written.\n\nNo SENT GROUPS added to the Cabrillo file - please check your ADIF file!\n\n"
                "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!\n");
  EXPECT_EQ(host.warnings,
            std::vector<std::string>{"No QSO line was written: the file holds no record that ends in <EOR>."});
}

struct NoHeaderCase {
  std::string name;
  std::string adif;
  std::int64_t lines;
};

class NoHeaderEndTest : public ConversionRunTest, public ::testing::WithParamInterface<NoHeaderCase> {};

TEST_P(NoHeaderEndTest, ReportsTheMissingHeaderEnd) {
  EXPECT_EQ(Convert(GetParam().adif), RunOutcome::NoHeaderEnd);
  EXPECT_FALSE(std::filesystem::exists(OutputPath()));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "<EOH> not found - no valid ADIF file!");
  EXPECT_EQ(host.boxes[0].caption, "Error");
  EXPECT_EQ(host.calls.front(), "SetProgressRange " + std::to_string(GetParam().lines));
  EXPECT_EQ(host.Count("StepProgress"), static_cast<std::size_t>(GetParam().lines));
  EXPECT_EQ(host.Count("SetProgressVisible false"), 1u);
  EXPECT_EQ(host.calls.back(), "ShowBox Error");
}

INSTANTIATE_TEST_SUITE_P(Cases, NoHeaderEndTest,
                         ::testing::Values(NoHeaderCase{"EmptyFile", "", 1},
                                           NoHeaderCase{"TextFirst", "log\r\n" + kRecordA + "\r\n", 2},
                                           NoHeaderCase{"BrokenMarker", "x<eo\r\nh>\r\n" + kRecordA, 3},
                                           NoHeaderCase{"OnlyBlanks", " \t\r\n \r\n", 2},
                                           NoHeaderCase{"ByteOrderMarkThenText", "\xEF\xBB\xBFlog " + kRecordA, 1},
                                           NoHeaderCase{"ByteOrderMarkNotAtTheStart", " \xEF\xBB\xBF" + kRecordA, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConversionRunTest, AConversionErrorSaysWhatWhereAndWhyAndLeavesNoFile) {
  const std::string adif = kHeader + kRecordA + "\r\n" + kRecordB + "\r\n" + kBadRecord + "\r\n" + kRecordA;
  options = Options(dir.Write("log.adi", adif));
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "15 DX";
  EXPECT_EQ(RunConversion(options, host), RunOutcome::RecordError);
  EXPECT_FALSE(std::filesystem::exists(OutputPath()));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text,
            "Error in line 6: The MODE tag is malformed.\n"
            "<CALL:4>N3EF<FREQ:6>14.030<MODE:X>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<EOR>");
  EXPECT_EQ(host.calls.back(), "ShowBox Error");
  EXPECT_EQ(host.Count("SetProgressVisible false"), 1u);
  EXPECT_EQ(host.Count("UpdateSentGroupText 1"), 0u);
  EXPECT_EQ(options.SentGroupText, "15 DX");
}

struct LineNumberCase {
  std::string name;
  std::string adif;
  std::int64_t line;
};

class ErrorLineTest : public ConversionRunTest, public ::testing::WithParamInterface<LineNumberCase> {};

TEST_P(ErrorLineTest, NamesTheLineOfTheRecordsFirstTag) {
  EXPECT_EQ(Convert(GetParam().adif), RunOutcome::RecordError);
  ASSERT_EQ(host.boxes.size(), 1u);
  const std::string& text = host.boxes[0].text;
  EXPECT_EQ(text.substr(0, text.find(':')), "Error in line " + std::to_string(GetParam().line));
}

const std::string kNoMode = "<CALL:4>N3EF<FREQ:6>14.030<QSO_DATE:8>20230415<TIME_ON:4>1202<EOR>";

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorLineTest,
    ::testing::Values(
        LineNumberCase{"CrLf", "h\r\n<eoh>\r\n" + kRecordA + "\r\n\r\n" + kNoMode + "\r\n", 5},
        LineNumberCase{"Lf", "h\n<eoh>\n" + kRecordA + "\n\n" + kNoMode + "\n", 5},
        LineNumberCase{"Cr", "h\r<eoh>\r" + kRecordA + "\r\r" + kNoMode + "\r", 5},
        LineNumberCase{"SpreadOverLines", kHeader + kRecordA + "\r\n\r\n  \r\n" + kNoMode.substr(0, 9) + "\r\n" +
                                              kNoMode.substr(9, 20) + "\n" + kNoMode.substr(29),
                       7},
        LineNumberCase{"BlankLinesBeforeTheFirstTag", kHeader + kRecordA + "\r\n   \r\n\t\r\n" + kNoMode, 7},
        LineNumberCase{"SecondRecordOnALine", kHeader + kRecordA + "\r\n" + kRecordB + kNoMode + "\r\n", 5},
        LineNumberCase{"NextRecordBeginsAfterEor",
                       kHeader + kRecordA + "<CALL:4>N3EF\r\n" + kNoMode.substr(12) + "\r\n", 4},
        LineNumberCase{"OnTheHeaderEndLine", "h\r\n<eoh>" + kNoMode, 2},
        LineNumberCase{"Headerless", kRecordA + "\n" + kRecordB + "\n\n" + kNoMode, 4},
        LineNumberCase{"OnlyAnEorTag", kHeader + "\r\n<EOR>", 5}),
    [](const auto& info) { return info.param.name; });

struct FixedGroupCase {
  std::string name;
  bool autoIncrease;
  std::string text;
  std::string after;  // what the field reads after a completed run
};

class FixedGroupAfterRunTest : public ConversionRunTest, public ::testing::WithParamInterface<FixedGroupCase> {};

TEST_P(FixedGroupAfterRunTest, OnlyACounterStartsAgainAtOne) {
  options = Options(dir.Write("log.adi", kHeader + kRecordA + kRecordB));
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = GetParam().text;
  options.AutoIncrease = GetParam().autoIncrease;
  EXPECT_EQ(RunConversion(options, host), RunOutcome::Completed);
  EXPECT_EQ(options.SentGroupText, GetParam().after);
  if (GetParam().autoIncrease) EXPECT_EQ(host.calls.back(), "UpdateSentGroupText 1");
  if (!GetParam().autoIncrease) EXPECT_EQ(host.calls.back(), "ShowPreview X1Y.LOG");
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedGroupAfterRunTest,
                         ::testing::Values(FixedGroupCase{"TypedTextIsKept", false, "15 DX", "15 DX"},
                                           FixedGroupCase{"TypedNumberIsKept", false, "7", "7"},
                                           FixedGroupCase{"CounterStartsAgain", true, "7", "1"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConversionRunTest, APreviewTooSmallWarnsAfterTheSummary) {
  host.previewFits = false;
  options = Options(dir.Write("log.adi", kHeader + kRecordA));
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "7";
  options.AutoIncrease = true;
  EXPECT_EQ(RunConversion(options, host), RunOutcome::PreviewTooBig);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].icon, BoxIcon::Warning);
  EXPECT_EQ(host.boxes[1].caption, "Information");
  EXPECT_EQ(host.boxes[1].text,
            "The Cabrillo file is too big to show it on the screen.\nPlease open it with a text editor.");
  EXPECT_EQ(host.Count("ShowPreview X1Y.LOG"), 0u);
  EXPECT_EQ(options.SentGroupText, "8");
  EXPECT_EQ(host.calls.back(), "ShowBox Information");
}

TEST_F(ConversionRunTest, TheContestQuestionComesBeforeAnyFileIsReadOrMade) {
  dir.Write("x1y.log", "an older file");
  options = Options(dir.Write("log.adi", kHeader + kRecordA));
  options.ContestIndex = 24;
  host.answers.push_back("   ");
  EXPECT_EQ(RunConversion(options, host), RunOutcome::NoContestName);
  EXPECT_EQ(Output(), "an older file");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"AskText TARVELO / Insert Contest's Name"}));
}

TEST_F(ConversionRunTest, ASecondRunStartsAfreshAndReplacesTheFile) {
  EXPECT_EQ(Convert(kHeader + kRecordA + kRecordB), RunOutcome::Completed);
  host = RecordingHost();
  EXPECT_EQ(Convert(kHeader + kRecordB), RunOutcome::Completed);
  EXPECT_EQ(Output(), kStart + kLineB + "END-OF-LOG:\r\n");
  EXPECT_EQ(host.boxes[0].text, "Cabrillo file is saved as:\n" + OutputPath() +
                                    "\n1 QSO line written.\n\nSENT GROUP: '2' is put to Cabrillo file\n\n"
                                    "RCVD GROUP: '5' is put to Cabrillo file\n");
}

struct SummaryCase {
  std::int64_t qsos;
  GroupList sent;
  GroupList received;
  std::string text;
};

class SummaryTextTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTextTest, CountsTheQsoLinesAndNamesUpToFiveGroups) {
  EXPECT_EQ(SummaryText("d/x.log", GetParam().qsos, GetParam().sent, GetParam().received),
            "Cabrillo file is saved as:\nd/x.log\n" + GetParam().text + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryTextTest,
    ::testing::Values(
        SummaryCase{1, {"1"}, {"14"},
                    "1 QSO line written.\n\nSENT GROUP: '1' is put to Cabrillo file\n\n"
                    "RCVD GROUP: '14' is put to Cabrillo file"},
        SummaryCase{2, {"1", "2"}, {}, "2 QSO lines written.\n\nSENT GROUPS in Cabrillo file (examples): 1, 2\n\n"
                                       "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!"},
        SummaryCase{0, {}, {}, "0 QSO lines written.\n\n"
                               "No SENT GROUPS added to the Cabrillo file - please check your ADIF file!\n\n"
                               "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!"},
        SummaryCase{1234567, {"1", "2", "3", "4", "5"}, {"A", "B", "C", "D", "E"},
                    "1234567 QSO lines written.\n\nSENT GROUPS in Cabrillo file (examples): 1, 2, 3, 4, 5\n\n"
                    "RCVD GROUPS in Cabrillo file (examples): A, B, C, D, E"}));

TEST(SummaryBoxTextTest, PutsTheWarningsAfterTheSummary) {
  EXPECT_EQ(SummaryBoxText("S\n", {}), "S\n");
  EXPECT_EQ(SummaryBoxText("S\n", {"One.", "Two."}), "S\n\nBefore you send this log, check:\n- One.\n- Two.\n");
}

TEST_F(ConversionRunTest, SixOrMoreGroupsNameTheFirstFive) {
  std::string adif = kHeader;
  for (int i = 1; i <= 7; ++i) {
    adif += "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>" + std::to_string(i) +
            "<SRX:2>14<EOR>\r\n";
  }
  EXPECT_EQ(Convert(adif), RunOutcome::Completed);
  EXPECT_EQ(host.boxes[0].text, "Cabrillo file is saved as:\n" + OutputPath() +
                                    "\n7 QSO lines written.\n\nSENT GROUPS in Cabrillo file (examples): 1, 2, 3, 4, 5\n\n"
                                    "RCVD GROUP: '14' is put to Cabrillo file\n");
}

TEST_F(ConversionRunTest, AnOutputThatCannotBeCreatedIsAFileFailure) {
  std::filesystem::create_directory(dir.path() / "x1y.log");
  EXPECT_EQ(Convert(kHeader + kRecordA), RunOutcome::FileFailure);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"SetProgressRange 4", "ShowFailure"}));
  EXPECT_EQ(host.failures, std::vector<std::string>{"Cannot create \"" + OutputPath() + "\": Is a directory"});
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "x1y.log"));
}

TEST_F(ConversionRunTest, AnOutputFolderThatIsReallyAFileIsAFileFailure) {
  options = Options(dir.Write("log.adi", kHeader + kRecordA));
  options.OutputFile = options.SourceFile + "/x1y.log";
  EXPECT_EQ(RunConversion(options, host), RunOutcome::FileFailure);
  EXPECT_EQ(host.failures, std::vector<std::string>{"Cannot create \"" + options.OutputFile + "\": Not a directory"});
  EXPECT_EQ(ReadBytes(options.SourceFile), kHeader + kRecordA);
}

TEST_F(ConversionRunTest, ASourceThatVanishesAfterTheQuestionIsAFileFailure) {
  options = Options(dir.Write("log.adi", kHeader + kRecordA));
  options.ContestIndex = 24;
  host.answers.push_back("TEST");
  host.onAsk = [&] { std::filesystem::remove(options.SourceFile); };
  EXPECT_EQ(RunConversion(options, host), RunOutcome::FileFailure);
  EXPECT_EQ(host.failures,
            std::vector<std::string>{"Cannot open \"" + options.SourceFile + "\": No such file or directory"});
  EXPECT_FALSE(std::filesystem::exists(OutputPath()));
}

TEST_F(ConversionRunTest, APreviewThatCannotReadTheFileIsAFileFailure) {
  host.previewUnreadable = true;
  EXPECT_EQ(Convert(kHeader + kRecordA), RunOutcome::FileFailure);
  EXPECT_EQ(host.calls.back(), "ShowFailure");
  EXPECT_EQ(host.Count("ShowPreview X1Y.LOG"), 0u);
}

TEST_F(ConversionRunTest, LongLinesAndLongRecordsStream) {
  std::string oneRecordManyLines = kHeader + "<CALL:4>K1AB<COMMENT:100000>";
  for (int i = 0; i < 100000; ++i) oneRecordManyLines += "x\r\n";
  oneRecordManyLines += "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n";
  EXPECT_EQ(Convert(oneRecordManyLines), RunOutcome::Completed);
  EXPECT_EQ(Output(), kStart + kLineA + "END-OF-LOG:\r\n");
  EXPECT_EQ(host.calls[0], "SetProgressRange 100004");

  std::string noLineBreaks = "<EOH>";
  for (int i = 0; i < 100000; ++i) noLineBreaks += kRecordA;
  host = RecordingHost();
  EXPECT_EQ(Convert(noLineBreaks), RunOutcome::Completed);
  const std::string output = Output();
  EXPECT_EQ(output.size(), kStart.size() + 100000 * kLineA.size() + 13);
  EXPECT_EQ(host.Count("PumpEvents"), 0u);
}

}  // namespace
}  // namespace tarvelo
