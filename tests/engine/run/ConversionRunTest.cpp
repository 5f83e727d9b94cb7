// A run as every front end sees it: options and bytes in, a Cabrillo file and a result out.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "MemoryRun.h"
#include "TestFiles.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/FileError.h"

namespace tarvelo {
namespace {

using test::ConvertInMemory;
using test::MemoryRun;
using test::ReadBytes;
using test::TempDir;
using test::TestOptions;

// What a committed file holds before its first QSO line. The tests compare whole files as this
// text, the QSO lines and "END-OF-LOG:".
const std::string kStart = test::TestHeader();

// Tags are in lower case here and in upper case in kRecordB, so tests that use both also cover the
// case of tag names.
const std::string kRecordA = "<call:4>K1AB<freq:6>14.025<mode:2>CW<qso_date:8>20230415<time_on:4>1200<stx:1>1<srx:2>14<eor>";
// The frequency goes from MHz to kHz, 14.025 to 14025, and is aligned right: 7.025 gives " 7025"
// in kLineB. The calls and groups are padded with blanks to fixed columns, so the blanks before
// the line end belong to the expected text.
const std::string kLineA = "QSO: 14025 CW 2023-04-15 1200 X1Y           599 1          K1AB          599 14         \r\n";
const std::string kRecordB = "<CALL:4>W2CD<FREQ:5>7.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<STX:1>2<SRX:1>5<EOR>";
const std::string kLineB = "QSO:  7025 CW 2023-04-15 1201 X1Y           599 2          W2CD          599 5          \r\n";
// The length of MODE is a letter, which makes this one tag malformed; the other fields can be
// read.
const std::string kBadRecord = "<CALL:4>N3EF<FREQ:6>14.030<MODE:X>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<EOR>";
const std::string kHeader = "Test log\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";

// GoogleTest builds a new fixture for each test, so changes to `options` don't reach the next one.
class ConversionRunTest : public ::testing::Test {
 protected:
  // Reads `options` at the time of the call, so a test can change them between two runs.
  MemoryRun Convert(const std::string& adif) { return ConvertInMemory(options, adif); }

  ConversionOptions options = TestOptions();
};

// A line longer than the writer gathers at a time has a buffer of its own: the log check still reads
// it as it stands, and the file holds it whole.
TEST_F(ConversionRunTest, AQsoLineOfHundredsOfKilobytesIsCheckedAndWrittenWhole) {
  // One part without blanks, far wider than the column for the sent group.
  const std::string sent(300'000, '7');
  // The received group "14 A" has two parts against one sent, which makes the log check warn about
  // this QSO. kRecordB after it has one part on each side and shows that normal lines follow
  // correctly.
  const MemoryRun run = Convert(kHeader + "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:" +
                                std::to_string(sent.size()) + ">" + sent + "<SRX:4>14 A<EOR>\r\n" + kRecordB + "\r\n");
  ASSERT_EQ(run.result.outcome, RunOutcome::Completed);
  // A group wider than its column is not cut: it pushes the rest of the line to the right, with a
  // single blank before the next call.
  const std::string line = "QSO: 14025 CW 2023-04-15 1200 X1Y           599 " + sent +
                           " K1AB          599 14 A       \r\n";
  EXPECT_EQ(run.file, kStart + line + kLineB + "END-OF-LOG:\r\n");
  ASSERT_EQ(run.result.warnings.size(), 1u);
  EXPECT_EQ(run.result.warnings[0].text,
            "1 QSO has a received exchange with another number of parts than the sent one (line 4 of the ADIF file).");
}

// The sent groups 1 and 2 come from the STX fields of the records, not from a typed text, so there
// is no next group to offer and nextSentGroupText stays empty.
TEST_F(ConversionRunTest, ACompletedRunCommitsTheFileAndReportsWhatWentIn) {
  const MemoryRun run = Convert(kHeader + kRecordA + "\r\n" + kRecordB + "\r\n");
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.file, kStart + kLineA + kLineB + "END-OF-LOG:\r\n");
  EXPECT_EQ(run.result.qsoLines, 2);
  EXPECT_EQ(run.result.sent, (GroupList{"1", "2"}));
  EXPECT_EQ(run.result.received, (GroupList{"14", "5"}));
  EXPECT_TRUE(run.result.warnings.empty());
  EXPECT_FALSE(run.result.failure.has_value());
  EXPECT_EQ(run.result.nextSentGroupText, "");
  // The path in the summary is the one passed in; this run had no file on disk.
  EXPECT_EQ(SummaryText(run.result, "d/x1y.log"),
            "Cabrillo file is saved as:\nd/x1y.log\n2 QSO lines written.\n\nSENT GROUPS in Cabrillo file (examples): 1, 2\n\n"
            "RCVD GROUPS in Cabrillo file (examples): 14, 5\n");
}

// A source that counts what is read of it and fails when read past its end.
class CountingSource : public MemorySource {
 public:
  using MemorySource::MemorySource;
  // A read of 0 bytes marks the end, and the first one is allowed because a reader needs it to
  // notice the end. The second throws, so a run that goes on reading, or starts over at the end,
  // can't complete.
  std::size_t Read(std::span<char> buffer) override {
    const std::size_t read = MemorySource::Read(buffer);
    // The counter moves only when nothing was read, since && skips its right side otherwise.
    if (read == 0 && ++endsSeen > 1) throw FileError("Cannot read", Name(), std::make_error_code(std::errc::io_error));
    bytesRead += read;
    return read;
  }
  std::uint64_t bytesRead = 0;
  int endsSeen = 0;
};

// Enough records that the source should be read in several pieces; a single report at the end
// would not satisfy the test.
TEST_F(ConversionRunTest, TheSourceIsReadOnceAndProgressCountsItsBytes) {
  std::string adif = kHeader;
  for (int i = 0; i < 20000; ++i) adif += kRecordA + "\r\n";
  CountingSource source(adif);
  MemorySink sink;
  std::vector<std::uint64_t> told;
  // Stores what the run reports. The total has to be the full size from the first call on, not a
  // figure that grows with the reading.
  const ConversionResult result = RunConversion(options, source, sink, [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, adif.size());
    told.push_back(done);
  });
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  EXPECT_EQ(result.qsoLines, 20000);
  EXPECT_EQ(source.bytesRead, adif.size());
  // Stops the test here if there are too few reports, which also keeps back() below from being
  // called on an empty vector.
  ASSERT_GE(told.size(), 2u);
  // Equal neighbours pass as well: progress may stand still but must not go back.
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(told.back(), adif.size());
}

// The source holds a record that could be converted, so the missing contest name is what stops the
// run. This outcome has no failure details, unlike a file or record error; a caller has to look at
// `outcome` and can't rely on `failure` alone.
TEST_F(ConversionRunTest, WithoutAContestNameNothingIsReadOrWritten) {
  options.Contest = &OtherContests();
  CountingSource source(kHeader + kRecordA);
  MemorySink sink;
  const ConversionResult result = RunConversion(options, source, sink);
  EXPECT_EQ(result.outcome, RunOutcome::NoContestName);
  EXPECT_EQ(source.bytesRead, 0u);
  EXPECT_FALSE(sink.Committed().has_value());
  EXPECT_FALSE(result.failure.has_value());
}

// An empty `output` means that the path is made from the source's folder and the call.
struct PathCase {
  std::string source;
  std::string call;
  std::string output;
  std::string path;
};

class OutputPathTest : public ::testing::TestWithParam<PathCase> {};

// Needs no files: the folders in the cases are just text.
TEST_P(OutputPathTest, NamesTheFileAfterTheCall) {
  ConversionOptions options;
  options.SourceFile = GetParam().source;
  options.CallUsed = GetParam().call;
  options.OutputFile = GetParam().output;
  EXPECT_EQ(OutputPathFor(options), GetParam().path);
}

// The source's folder is kept and its file name replaced by the call in lower case, with "/" and
// "\\" turned into "_": "X1Y/P" beside /logs/contest.adi gives /logs/x1y_p.log. Dots stay. Only
// the letters A to Z are lowered, so "Ä" keeps its bytes. An output path that is set is taken as
// it is, with its folder, case and extension.
INSTANTIATE_TEST_SUITE_P(Cases, OutputPathTest,
                         ::testing::Values(PathCase{"/logs/contest.adi", "X1Y/P", "", "/logs/x1y_p.log"},
                                           PathCase{"log.adi", "X1Y", "", "x1y.log"},
                                           PathCase{"a/b/Log.ADI", "A\\B.C", "", "a/b/a_b.c.log"},
                                           PathCase{"/logs/c.adi", "DL1ÄB", "", "/logs/dl1Äb.log"},
                                           PathCase{"/logs/c.adi", "X1Y", "out/My.LOG", "out/My.LOG"}));
#ifdef _WIN32
// On Windows "\" and a drive's ":" end a folder too.
INSTANTIATE_TEST_SUITE_P(Windows, OutputPathTest,
                         ::testing::Values(PathCase{"C:\\logs\\contest.adi", "X1Y/P", "", "C:\\logs\\x1y_p.log"},
                                           PathCase{"sub\\log.adi", "X1Y/P", "", "sub\\x1y_p.log"},
                                           PathCase{"D:contest.adi", "X1Y/P", "", "D:x1y_p.log"},
                                           PathCase{"\\\\server\\share\\c.adi", "X1Y/P", "", "\\\\server\\share\\x1y_p.log"}));
#endif

TEST(ConvertFileTest, ABareSourceNameGivesABareOutputName) {
  TempDir dir;
  dir.Write("log.adi", kHeader + kRecordA + "\r\n");
  // The current folder belongs to the whole process, so it is saved here and put back for the
  // tests that follow.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  ConversionOptions options = TestOptions();
  options.SourceFile = "log.adi";
  const ConversionResult result = ConvertFile(options);
  // Has to happen before `dir` goes out of scope, since Windows does not remove a folder that is
  // the current one. From here on the result is read through its full path.
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  // No "./" or "/" may appear in front when the source has no folder.
  EXPECT_EQ(OutputPathFor(options), "x1y.log");
  EXPECT_EQ(ReadBytes(dir.path() / "x1y.log"), kStart + kLineA + "END-OF-LOG:\r\n");
}

// The `lines` are given without header and end, which the test adds itself.
struct SplitCase {
  std::string name;
  std::string adif;
  std::string lines;  // the QSO lines expected between header and end
};

// Takes the parameter through WithParamInterface because ConversionRunTest is already a
// testing::Test; TestWithParam would bring in that base a second time.
class RecordSplittingTest : public ConversionRunTest, public ::testing::WithParamInterface<SplitCase> {};

// Compares the complete file, so a lost record, an extra one or a changed field all show.
TEST_P(RecordSplittingTest, GivesOneQsoLinePerRecord) {
  const MemoryRun run = Convert(GetParam().adif);
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.file, kStart + GetParam().lines + "END-OF-LOG:\r\n");
}

// Line ends inside a record are dropped before lengths are counted: NextRecordStartsAfterEor
// breaks the line between <FREQ:5> and 7.025, and the value still reads 7.025. TagsInsideAComment
// needs its exact length of 24, made of 12 for the call, 8 for <MODE:3>, 3 for SSB and one blank;
// the same care applies when a comment text is changed. A length that runs past the field, as in
// <STX:40>, doesn't swallow the SRX field after it. Neither an unfinished last record nor what
// follows Ctrl-Z makes the run fail.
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
        SplitCase{"NoHeaderAfterAByteOrderMarkAndBlanks", "\xEF\xBB\xBF \r\n" + kRecordA, kLineA},
        // A header may begin with a tag: its "<eoh>" comes before any record ends.
        SplitCase{"HeaderThatBeginsWithATag", "<ADIF_VER:5>3.1.4\r\n<PROGRAMID:4>TEST<EOH>\r\n" + kRecordA, kLineA},
        SplitCase{"HeaderOfTagsWithTheFirstRecordOnItsEndLine", "<ADIF_VER:5>3.1.4<eoh>" + kRecordA + "\r\n" + kRecordB,
                  kLineA + kLineB},
        // Once a record has ended, "<eoh>" is text of a record, and the QSOs before it are kept.
        SplitCase{"HeaderEndTextAfterTheFirstRecord",
                  kRecordA + "\r\n<COMMENT:5><eoh>" + kRecordB + "\r\n", kLineA + kLineB},
        // Fields are read by their length: what a value holds is never a field or a record end.
        SplitCase{"HeaderEndInsideACommentOfTheFirstRecord", "<COMMENT:5><eoh>" + kRecordA + "\r\n" + kRecordB,
                  kLineA + kLineB},
        SplitCase{"TagsInsideAComment", kHeader + "<COMMENT:24><CALL:4>FAKE<MODE:3>SSB " + kRecordA, kLineA},
        SplitCase{"EorInsideAComment", kHeader + "<COMMENT:9>A<EOR>B C " + kRecordA + "<call:4>W2CD<COMMENT:5><EOR>" +
                                           kRecordB.substr(12), kLineA + kLineB},
        SplitCase{"SentGroupLongerThanItsValue",
                  kHeader + "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200"
                            "<STX:40>1 <SRX:2>14 <EOR>\r\n" + kRecordB,
                  kLineA + kLineB}),
    [](const auto& info) { return info.param.name; });

// A header without records is a valid file, so the run completes and the empty log is reported
// through a warning.
TEST_F(ConversionRunTest, HeaderOnlyReportsNoGroupsAndWarnsOfNoQsoLine) {
  const MemoryRun run = Convert("x\r\n<eoh>");
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(SummaryBoxText(run.result, "x1y.log"),
            "Cabrillo file is saved as:\nx1y.log\n0 QSO lines written.\n\n"
            "No SENT GROUPS added to the Cabrillo file - please check your ADIF file!\n\n"
            "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!\n\n"
            "Before you send this log, check:\n"
            "- No QSO line was written: the file holds no record that ends in <EOR>.\n");
}

struct NoHeaderCase {
  std::string name;
  std::string adif;
};

// Shares the options and Convert of ConversionRunTest and adds the case.
class NoHeaderEndTest : public ConversionRunTest, public ::testing::WithParamInterface<NoHeaderCase> {};

// A failed search for the header end commits nothing, not even a file with just the Cabrillo
// header.
TEST_P(NoHeaderEndTest, ReportsTheMissingHeaderEnd) {
  const MemoryRun run = Convert(GetParam().adif);
  EXPECT_EQ(run.result.outcome, RunOutcome::NoHeaderEnd);
  EXPECT_FALSE(run.file.has_value());
  ASSERT_TRUE(run.result.failure.has_value());
  EXPECT_EQ(run.result.failure->text, "<EOH> not found - no valid ADIF file!");
}

// Text before the first tag makes a header, and then <EOH> is required; the records behind it
// don't help. A line break inside <EOH> spoils the marker, while one inside <EOR> does not. The
// byte order mark is skipped as the very first bytes and counts as text after a blank. The last
// case puts 5 MiB of text before the record, so the search must end with the same answer however
// long the text is.
INSTANTIATE_TEST_SUITE_P(Cases, NoHeaderEndTest,
                         ::testing::Values(NoHeaderCase{"EmptyFile", ""},
                                           NoHeaderCase{"TextFirst", "log\r\n" + kRecordA + "\r\n"},
                                           NoHeaderCase{"BrokenMarker", "x<eo\r\nh>\r\n" + kRecordA},
                                           NoHeaderCase{"OnlyBlanks", " \t\r\n \r\n"},
                                           NoHeaderCase{"ByteOrderMarkThenText", "\xEF\xBB\xBFlog " + kRecordA},
                                           NoHeaderCase{"ByteOrderMarkNotAtTheStart", " \xEF\xBB\xBF" + kRecordA},
                                           NoHeaderCase{"TextFirstLongerThanARecordMayBe",
                                                        "log " + std::string(5 << 20, 'x') + kRecordA}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConversionRunTest, StrictlyARecordErrorSaysWhatWhereAndWhyAndCommitsNothing) {
  options.StrictRecords = true;
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "15 DX";
  const MemoryRun run = Convert(kHeader + kRecordA + "\r\n" + kRecordB + "\r\n" + kBadRecord + "\r\n" + kRecordA);
  EXPECT_EQ(run.result.outcome, RunOutcome::RecordError);
  EXPECT_FALSE(run.file.has_value());
  ASSERT_TRUE(run.result.failure.has_value());
  EXPECT_EQ(run.result.failure->line, 6);
  EXPECT_EQ(run.result.failure->reason, "The MODE tag is malformed.");
  // The record is handed over as it stands in the source, so that it can be searched for there.
  EXPECT_EQ(run.result.failure->record, kBadRecord);
  EXPECT_EQ(run.result.failure->text,
            "Error in line 6: The MODE tag is malformed.\n"
            "<CALL:4>N3EF<FREQ:6>14.030<MODE:X>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<EOR>");
  // A failed run leaves the typed group as it was.
  EXPECT_EQ(run.result.nextSentGroupText, "15 DX");
}

struct LineNumberCase {
  std::string name;
  std::string adif;
  std::int64_t line;
};

class ErrorLineTest : public ConversionRunTest, public ::testing::WithParamInterface<LineNumberCase> {};

// Runs the same text twice: by default the record is left out with a warning, under StrictRecords
// it ends the run. Both must name the same line, although one number comes from a warning and the
// other from the failure.
TEST_P(ErrorLineTest, NamesTheLineOfTheRecordsFirstTag) {
  const MemoryRun leftOut = Convert(GetParam().adif);
  EXPECT_EQ(leftOut.result.outcome, RunOutcome::Completed);
  // An ASSERT, because the next lines read the first warning.
  ASSERT_FALSE(leftOut.result.warnings.empty());
  EXPECT_EQ(leftOut.result.warnings[0].kind, WarningKind::LeftOutRecords);
  EXPECT_EQ(leftOut.result.warnings[0].line, GetParam().line);

  // Set after the first run on purpose; only the second run is to be strict.
  options.StrictRecords = true;
  const MemoryRun run = Convert(GetParam().adif);
  EXPECT_EQ(run.result.outcome, RunOutcome::RecordError);
  ASSERT_TRUE(run.result.failure.has_value());
  EXPECT_EQ(run.result.failure->line, GetParam().line);
  // The part before the first colon is compared, as the reason after it differs between cases.
  const std::string& text = run.result.failure->text;
  EXPECT_EQ(text.substr(0, text.find(':')), "Error in line " + std::to_string(GetParam().line));
}

// Well formed but without MODE, so it is refused for a missing field and not for a broken tag.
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

// `text` is what was typed before the run; `autoIncrease` decides whether it is a counter or fixed
// text.
struct FixedGroupCase {
  std::string name;
  bool autoIncrease;
  std::string text;
  std::string after;  // what the field reads after a completed run
};

class FixedGroupAfterRunTest : public ConversionRunTest, public ::testing::WithParamInterface<FixedGroupCase> {};

// Needs a completed run, as the counter is set back for the next log. "7" is kept when it is plain
// text and becomes "1" when it counts, so the setting decides and not the look of the text.
TEST_P(FixedGroupAfterRunTest, OnlyACounterStartsAgainAtOne) {
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = GetParam().text;
  options.AutoIncrease = GetParam().autoIncrease;
  const MemoryRun run = Convert(kHeader + kRecordA + kRecordB);
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.result.nextSentGroupText, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedGroupAfterRunTest,
                         ::testing::Values(FixedGroupCase{"TypedTextIsKept", false, "15 DX", "15 DX"},
                                           FixedGroupCase{"TypedNumberIsKept", false, "7", "7"},
                                           FixedGroupCase{"CounterStartsAgain", true, "7", "1"}),
                         [](const auto& info) { return info.param.name; });

// `text` is the part after the path, without the final line end; the test adds both.
struct SummaryCase {
  std::int64_t qsos;
  GroupList sent;
  GroupList received;
  std::string text;
};

class SummaryTextTest : public ::testing::TestWithParam<SummaryCase> {};

// Fills the result by hand. The wording for groups follows the length of each list and not the
// number of QSOs: one entry is quoted, several are listed as examples, and an empty list asks to
// check the ADIF file.
TEST_P(SummaryTextTest, CountsTheQsoLinesAndNamesUpToFiveGroups) {
  ConversionResult result;
  result.qsoLines = GetParam().qsos;
  result.sent = GetParam().sent;
  result.received = GetParam().received;
  EXPECT_EQ(SummaryText(result, "d/x.log"), "Cabrillo file is saved as:\nd/x.log\n" + GetParam().text + "\n");
}

// The lists differ in length within a case, so sent and received groups are worded apart from each
// other. The large count is written without separators between thousands.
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

// Without warnings the box holds exactly the summary, with no empty heading. With them, the texts
// follow in the order of the list, one to a line; kinds and numbers are not shown.
TEST(SummaryBoxTextTest, PutsTheWarningsAfterTheSummary) {
  ConversionResult result;
  result.qsoLines = 1;
  const std::string summary = SummaryText(result, "x.log");
  EXPECT_EQ(SummaryBoxText(result, "x.log"), summary);
  result.warnings = {{WarningKind::OutOfOrder, 1, 4, {}, "One."}, {WarningKind::BadCall, 2, 5, {}, "Two."}};
  EXPECT_EQ(SummaryBoxText(result, "x.log"), summary + "\nBefore you send this log, check:\n- One.\n- Two.\n");
}

TEST_F(ConversionRunTest, SixOrMoreGroupsNameTheFirstFive) {
  std::string adif = kHeader;
  // The tag says STX:1, so `i` must stay a single digit.
  for (int i = 1; i <= 7; ++i) {
    adif += "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>" + std::to_string(i) +
            "<SRX:2>14<EOR>\r\n";
  }
  const MemoryRun run = Convert(adif);
  EXPECT_EQ(run.result.qsoLines, 7);
  // The list stops at five examples while the line count goes on to 7. Equal groups are listed
  // once: seven times "14" gives one entry.
  EXPECT_EQ(run.result.sent, (GroupList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(run.result.received, GroupList{"14"});
}

// A folder with the output's name stands in the way, which makes creating the file fail on each
// platform without changing permissions.
TEST(ConvertFileTest, AnOutputThatCannotBeCreatedIsAFileFailureKeepingItsCause) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "x1y.log");
  ConversionOptions options = TestOptions();
  // The output goes to the folder of the source, so it runs into the folder made above.
  options.SourceFile = dir.Write("log.adi", kHeader + kRecordA);
  const ConversionResult result = ConvertFile(options);
  EXPECT_EQ(result.outcome, RunOutcome::FileFailure);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->operation, "Cannot create");
  EXPECT_EQ(result.failure->path, (dir.path() / "x1y.log").string());
  // Compared with the portable std::errc condition, since the native error code depends on the
  // platform.
  EXPECT_EQ(result.failure->error, std::errc::is_a_directory);
  // The message text comes from the system and may differ between machines, so it is taken from
  // the error itself.
  EXPECT_EQ(result.failure->text, "Cannot create \"" + result.failure->path + "\": " + result.failure->error.message());
  // The folder in the way must stay as it was, with nothing left inside it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "x1y.log"));
}

// The source is named but was not written. An empty folder afterwards shows that neither an output
// nor a temporary file is created before the source is open.
TEST(ConvertFileTest, ASourceThatVanishedIsAFileFailureAndCreatesNothing) {
  TempDir dir;
  ConversionOptions options = TestOptions();
  options.SourceFile = (dir.path() / "log.adi").string();
  const ConversionResult result = ConvertFile(options);
  EXPECT_EQ(result.outcome, RunOutcome::FileFailure);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->operation, "Cannot open");
  EXPECT_EQ(result.failure->error, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ConversionRunTest, LongLinesAndLongRecordsStream) {
  // The length of 100,000 counts the x characters alone; the line ends between them are not part
  // of the value.
  std::string oneRecordManyLines = kHeader + "<CALL:4>K1AB<COMMENT:100000>";
  for (int i = 0; i < 100000; ++i) oneRecordManyLines += "x\r\n";
  oneRecordManyLines += "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n";
  EXPECT_EQ(Convert(oneRecordManyLines).file, kStart + kLineA + "END-OF-LOG:\r\n");

  // The opposite shape: 100,000 records on a single line that starts right at the header end.
  // Neither the length of a line nor the number of lines in a record may limit the run.
  std::string noLineBreaks = "<EOH>";
  for (int i = 0; i < 100000; ++i) noLineBreaks += kRecordA;
  const MemoryRun run = Convert(noLineBreaks);
  ASSERT_TRUE(run.file.has_value());
  // Compares sizes instead of texts, so a failure doesn't print megabytes. The 13 is the length of
  // "END-OF-LOG:" with its CRLF, 11 + 2.
  EXPECT_EQ(run.file->size(), kStart.size() + 100000 * kLineA.size() + 13);
}

}  // namespace
}  // namespace tarvelo
