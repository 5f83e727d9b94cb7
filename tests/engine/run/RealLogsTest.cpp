// Imperfect real logs: records that cannot become QSO lines are left out and named, the frequency
// column follows the record's BAND where FREQ cannot, a slashed zero is a zero, the call used is
// checked, and the QSOs are checked against the categories.

#include <gtest/gtest.h>

#include <map>

#include "MemoryRun.h"
#include "Refusals.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"

namespace tarvelo {
namespace {

using test::ConvertInMemory;
using test::MemoryRun;
using test::RefusalMessage;
using test::TestOptions;

const std::string kHeader = "Log\r\n<EOH>\r\n";  // records begin on line 3
// A complete record on a single line, so each copy moves the next record down by one line. The
// expected line numbers below count on this.
const std::string kGood = "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:1>2<EOR>\r\n";

// Keeps the order of the warnings, so comparing the whole vector also checks how many there are
// and which comes first.
std::vector<std::string> TextsOf(const std::vector<Warning>& warnings) {
  std::vector<std::string> texts;
  for (const Warning& warning : warnings) texts.push_back(warning.text);
  return texts;
}

// The same records serve two tests: one reads the count and the warning of a lenient run, the
// other the message of a strict one.
struct LeftOutCase {
  std::string name;
  std::string records;  // after the header
  std::int64_t qsoLines;
  std::string warning;  // the first warning
  std::string strictMessage;
};

class LeftOutRecordsTest : public ::testing::TestWithParam<LeftOutCase> {};

// The warning must be the first in the list, whatever other warnings the records give after it.
TEST_P(LeftOutRecordsTest, AreNamedInTheFirstWarningAndTheRunGoesOn) {
  const MemoryRun run = ConvertInMemory(TestOptions(), kHeader + GetParam().records);
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.result.qsoLines, GetParam().qsoLines);
  ASSERT_FALSE(run.result.warnings.empty());
  EXPECT_EQ(run.result.warnings[0].kind, WarningKind::LeftOutRecords);
  EXPECT_EQ(run.result.warnings[0].text, GetParam().warning);
}

// With StrictRecords set, the records that the test above leaves out end the run at the first of
// them, and no file is committed.
TEST_P(LeftOutRecordsTest, StrictlyTheFirstOfThemEndsTheRun) {
  ConversionOptions options = TestOptions();
  options.StrictRecords = true;
  const MemoryRun run = ConvertInMemory(options, kHeader + GetParam().records);
  EXPECT_EQ(run.result.outcome, RunOutcome::RecordError);
  EXPECT_FALSE(run.file.has_value());
  ASSERT_TRUE(run.result.failure.has_value());
  // Only the first line of the failure text is compared. If the text has no line break, find gives
  // npos and substr takes all of it.
  EXPECT_EQ(run.result.failure->text.substr(0, run.result.failure->text.find('\n')), GetParam().strictMessage);
}

// A record with no field at all. Its call and mode are missing too, but the reason given is the
// missing frequency, so FREQ and BAND are looked at before those.
const std::string kEmpty = "<EOR>\r\n";
// Has a call, a frequency, a date and a time, so the missing MODE is the reason that gets
// reported.
const std::string kNoMode = "<CALL:2>K2<FREQ:2>14<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOutRecordsTest,
    ::testing::Values(
        LeftOutCase{"EmptyRecordsFirst", kEmpty + kEmpty + kEmpty + kGood, 1,
                    "3 records could not become QSO lines and were left out: line 3 of the ADIF file (FREQ and BAND are both missing); "
                    "line 4 (FREQ and BAND are both missing); line 5 (FREQ and BAND are both missing).",
                    "Error in line 3: FREQ and BAND are both missing."},
        LeftOutCase{"EachRequiredFieldBetweenGoodOnes",
                    kGood + "<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>\r\n" + kGood + kNoMode +
                        "<CALL:2>K3<FREQ:2>14<MODE:2>CW<TIME_ON:4>1200<EOR>\r\n" +
                        "<CALL:2>K4<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<EOR>\r\n" + kGood +
                        "<CALL:2>K5<FREQ:X>14<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>\r\n",
                    3,
                    "5 records could not become QSO lines and were left out: line 4 of the ADIF file (CALL is missing); line 6 (MODE is "
                    "missing); line 7 (QSO_DATE is missing); line 8 (TIME_ON is missing); line 10 (The FREQ tag is "
                    "malformed).",
                    "Error in line 4: CALL is missing."},
        LeftOutCase{"MoreThanFive", kEmpty + kEmpty + kNoMode + kNoMode + kNoMode + kNoMode + kNoMode + kGood, 1,
                    "7 records could not become QSO lines and were left out: line 3 of the ADIF file (FREQ and BAND are both missing); "
                    "line 4 (FREQ and BAND are both missing); line 5 (MODE is missing); line 6 (MODE is missing); "
                    "line 7 (MODE is missing); and 2 more.",
                    "Error in line 3: FREQ and BAND are both missing."},
        LeftOutCase{"One", kGood + kNoMode, 1,
                    "1 record could not become a QSO line and was left out: line 4 of the ADIF file (MODE is missing).",
                    "Error in line 4: MODE is missing."}),
    [](const auto& info) { return info.param.name; });

// Leaving out every record is still a completed run. The warning about the left-out records comes
// before the one about the empty result.
TEST(LeavingRecordsOutTest, WhenEveryRecordIsLeftOutTheFileHasNoQsoLineAndBothWarnings) {
  const MemoryRun run = ConvertInMemory(TestOptions(), kHeader + kNoMode + kEmpty);
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.result.qsoLines, 0);
  EXPECT_EQ(TextsOf(run.result.warnings),
            (std::vector<std::string>{
                "2 records could not become QSO lines and were left out: line 3 of the ADIF file (MODE is missing); line 4 (FREQ and "
                "BAND are both missing).",
                "No QSO line was written: the file holds no record that ends in <EOR>."}));
  // The line breaks on both sides make sure that the count is a whole line of the summary, so that
  // "10 QSO lines written." would not match.
  EXPECT_NE(SummaryText(run.result, "x1y.log").find("\n0 QSO lines written.\n"), std::string::npos);
}

// The sent number starts at 7 and rises by one with each written line. The first good record takes
// 007, the one without a call gives 008 back, and the second good record takes 008 again. Were the
// number kept, the last line would show 009.
TEST(LeavingRecordsOutTest, TakeNoSerialNumberAndAddToNoGroup) {
  ConversionOptions options = TestOptions();
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "7";
  options.AutoIncrease = true;
  options.SerialFormat = SerialWidth::Three;
  // The call is looked for after the sent group is made: the record gives its number back.
  const std::string noCall = "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<SRX:1>9<EOR>\r\n";
  const MemoryRun run = ConvertInMemory(options, kHeader + kGood + noCall + kGood);
  ASSERT_TRUE(run.file.has_value());
  // The call used fills 13 characters and a space follows, so the three letters of "X1Y" have
  // eleven spaces after them. A change of the column widths breaks these searches.
  EXPECT_NE(run.file->find("X1Y           599 007        K1AB"), std::string::npos);
  EXPECT_NE(run.file->find("X1Y           599 008        K1AB"), std::string::npos);
  EXPECT_EQ(run.result.sent, (GroupList{"007", "008"}));
  // Both good records received 2, which three-digit serials turn into 002, and the list names it
  // once. The 9 of the left-out record must not appear.
  EXPECT_EQ(run.result.received, GroupList{"002"});
  // After this completed run the next group is "1", not the number after 008. The failed runs
  // tested further down keep the number they started from instead.
  EXPECT_EQ(run.result.nextSentGroupText, "1");
}

// A record that fails after its sent group was made (no CALL), or after both (a malformed
// RST_RCVD): its groups are in no list.
TEST(LeavingRecordsOutTest, AddTheirGroupsToNoList) {
  // The groups 555 and 666 occur in no other record, so they would stand out in the lists if this
  // record had added them.
  const std::string noCall = "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<STX:3>555<SRX:3>666<EOR>\r\n";
  const std::string badReport =
      "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<STX:3>777<RST_RCVD:x>5<SRX:3>888<EOR>\r\n";
  const MemoryRun run = ConvertInMemory(TestOptions(), kHeader + kGood + noCall + badReport + kGood);
  ASSERT_TRUE(run.file.has_value());
  // The two good records carry equal groups, so one entry in each list is right for both of them.
  // An entry of 555 or 777 here would mean that a left-out record was counted.
  EXPECT_EQ(run.result.sent, GroupList{"1"});
  EXPECT_EQ(run.result.received, GroupList{"2"});
}

struct SerialAfterCase {
  std::string name;
  std::string adif;
  RunOutcome outcome;
};

class SerialAfterAFailedRunTest : public ::testing::TestWithParam<SerialAfterCase> {};

// Each case fails after at least one good record or before any record is read. With a start of 41,
// a number kept from the good records would show as 42 or more.
TEST_P(SerialAfterAFailedRunTest, IsTheOneTheRunStartedFrom) {
  ConversionOptions options = TestOptions();
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "41";
  options.AutoIncrease = true;
  // The strict option is chosen by the name of the case, so renaming "StrictRecordError" would let
  // its bad record be left out and the run complete.
  options.StrictRecords = GetParam().name == "StrictRecordError";
  const MemoryRun run = ConvertInMemory(options, GetParam().adif);
  EXPECT_EQ(run.result.outcome, GetParam().outcome);
  EXPECT_EQ(run.result.nextSentGroupText, "41");
}

// The long record is 5 MiB of "x" without an <EOR>, which passes the 4 MiB limit even in a lenient
// run. The last text begins with "log" rather than a tag and has no <EOH>, so its record is never
// reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialAfterAFailedRunTest,
    ::testing::Values(SerialAfterCase{"StrictRecordError", kHeader + kGood + kGood + kNoMode, RunOutcome::RecordError},
                      SerialAfterCase{"RecordTooLong", kHeader + kGood + "<CALL:2>K1" + std::string(5 << 20, 'x'),
                                      RunOutcome::RecordError},
                      SerialAfterCase{"NoHeaderEnd", "log\r\n" + kGood, RunOutcome::NoHeaderEnd}),
    [](const auto& info) { return info.param.name; });

// The fields are complete ADIF tags and are put into the record as they stand. The column is given
// with its leading spaces, and an empty warnings list means that the run must not warn at all.
struct FrequencyCase {
  std::string name;
  std::string fields;  // FREQ and BAND of the record
  std::string column;  // the frequency column
  std::vector<std::string> warnings;
};

class FrequencyColumnTest : public ::testing::TestWithParam<FrequencyCase> {};

// The search text runs from the line break before "QSO:" to the mode after the column, so the
// width and padding of the column are checked along with its digits.
TEST_P(FrequencyColumnTest, TheColumnFollowsTheBandWhereTheFrequencyCannot) {
  const std::string record =
      "<CALL:4>K1AB" + GetParam().fields + "<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:1>2<EOR>\r\n";
  const MemoryRun run = ConvertInMemory(TestOptions(), kHeader + record);
  ASSERT_TRUE(run.file.has_value());
  EXPECT_NE(run.file->find("\r\nQSO: " + GetParam().column + " CW "), std::string::npos) << *run.file;
  EXPECT_EQ(TextsOf(run.result.warnings), GetParam().warnings);
}

const std::string kFollows = "1 QSO has a FREQ outside its BAND; the frequency column follows the BAND (line 3 of the ADIF file).";
const std::string kOutside = "1 QSO has a frequency outside the amateur bands (line 3 of the ADIF file).";

// ADIF gives FREQ in megahertz and the column shows kilohertz, right-aligned to five places:
// 14.074 gives "14074". With a BAND, 14074000 and 14074 are both brought into 20 m as 14074, and
// 07144000 into 40 m as 7144. A FREQ that is no number gives the lower edge of the band, 3500 for
// 80 m, and 3 cm gives "10G". If FREQ lies in some other amateur band, it wins over the BAND. A
// BAND with a space in it or with a malformed tag counts as no BAND.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyColumnTest,
    ::testing::Values(
        FrequencyCase{"InItsBand", "<FREQ:6>14.074<BAND:3>20M", "14074", {}},
        FrequencyCase{"Hertz", "<FREQ:8>14074000<BAND:3>20M", "14074", {kFollows}},
        FrequencyCase{"Kilohertz", "<FREQ:5>14074<BAND:3>20m", "14074", {kFollows}},
        FrequencyCase{"ZeroPaddedHertz", "<FREQ:8>07144000<BAND:3>40M", " 7144", {kFollows}},
        FrequencyCase{"NoNumber", "<FREQ:5>False<BAND:3>80m", " 3500", {kFollows}},
        FrequencyCase{"MicrowaveHertz", "<FREQ:11>10368100000<BAND:3>3CM", "  10G", {kFollows}},
        FrequencyCase{"InAnotherBand", "<FREQ:5>7.025<BAND:3>20M", " 7025",
                      {"1 QSO has a FREQ in another band than its BAND; the FREQ was used (line 3 of the ADIF file)."}},
        // Without a BAND, FREQ is read as ever: kilohertz beginning "14" still give the 2 m column.
        FrequencyCase{"NowhereAndNoBand", "<FREQ:5>14074", "  144", {kOutside}},
        FrequencyCase{"ZeroPaddedWithoutBand", "<FREQ:8>07144000", "07144000.000", {kOutside}},
        FrequencyCase{"BandThatIsNoAdifBand", "<FREQ:5>14074<BAND:4>20 M", "  144", {kOutside}},
        FrequencyCase{"MalformedBandCountsAsNone", "<FREQ:5>14074<BAND:X>20M", "  144", {kOutside}}),
    [](const auto& info) { return info.param.name; });

// The first two calls hold a capital and a small O with stroke, two bytes each in UTF-8, and the
// tag lengths count bytes: 6 for a call of five characters. The split literals keep letters such
// as "abc" from being read as part of the hex escape before them.
TEST(WorkedCallTest, ASlashedZeroIsAZero) {
  const std::string records = "<CALL:6>DJ\xC3\x98GM<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>\r\n"
                              "<CALL:7>oz\xC3\xB8" "abc<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<EOR>\r\n"
                              "<CALL:6>DL\xC3\x84" "BC<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<EOR>\r\n";
  const MemoryRun run = ConvertInMemory(TestOptions(), kHeader + records);
  ASSERT_TRUE(run.file.has_value());
  EXPECT_NE(run.file->find(" DJ0GM         599"), std::string::npos);
  // The small letters of the call are turned into capitals as well, so "oz" with "abc" comes out
  // as OZ0ABC.
  EXPECT_NE(run.file->find(" OZ0ABC        599"), std::string::npos);
  EXPECT_NE(run.file->find(" DL\xC3\x84" "BC"), std::string::npos);
  const std::vector<std::string> texts = TextsOf(run.result.warnings);
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "1 QSO has a call that is empty or holds other characters than A-Z, 0-9 and / (line 5 of the ADIF file)."),
            texts.end());
}

// An empty refusal means that the options are accepted.
struct CallUsedCase {
  std::string call;
  std::optional<std::string> refusal;
};

class CallUsedTest : public ::testing::TestWithParam<CallUsedCase> {};

TEST_P(CallUsedTest, IsCheckedAfterItsBlanksAreTrimmed) {
  ConversionOptions options = TestOptions();
  options.CallUsed = GetParam().call;
  EXPECT_EQ(RefusalMessage(options, OptionChecks::WithoutFiles), GetParam().refusal);
}

const std::string kOnly = "The call used may hold only letters, digits and \"/\"!";

// The characters are checked before the length: 14 letters are too long, but 14 letters and a "#"
// get the message about characters. Exactly 13 characters still pass. Blanks inside the call and
// small letters are refused, not mended, and a call of blanks only counts as missing.
INSTANTIATE_TEST_SUITE_P(Cases, CallUsedTest,
                         ::testing::Values(CallUsedCase{" DL1ABC ", std::nullopt}, CallUsedCase{"DL1ABC/P", std::nullopt},
                                           CallUsedCase{"   ", "Used call is required!"}, CallUsedCase{"DL1ABC#", kOnly},
                                           CallUsedCase{"DL1 ABC", kOnly}, CallUsedCase{"dl1abc", kOnly},
                                           CallUsedCase{"ABCDEFGHIJKLM", std::nullopt},
                                           CallUsedCase{"ABCDEFGHIJKLMN", "The call used is longer than 13 characters!"},
                                           CallUsedCase{"ABCDEFGHIJKLMN#", kOnly}));

// The call has a space before it and a tab after it, and neither may reach the output. The file
// name takes the call in small letters and stays in the folder of the source file, while the
// header and the QSO lines keep the capitals.
TEST(TrimmedCallTest, TheTrimmedCallNamesTheFileAndFillsTheHeaderAndTheQsoLines) {
  ConversionOptions options = TestOptions();
  options.CallUsed = " DL1ABC\t";
  options.SourceFile = "logs/x.adi";
  EXPECT_EQ(OutputPathFor(options), "logs/dl1abc.log");
  const MemoryRun run = ConvertInMemory(options, kHeader + kGood);
  ASSERT_TRUE(run.file.has_value());
  EXPECT_NE(run.file->find("\r\nCALLSIGN: DL1ABC\r\n"), std::string::npos);
  EXPECT_NE(run.file->find(" 1200 DL1ABC        599 1 "), std::string::npos);
}

// The mode and band are the two category options, and the warnings are those about other modes and
// other bands only, the mode first.
struct CategoryCase {
  std::string name;
  std::string mode, band;
  std::vector<std::string> warnings;
};

class CategoryCheckTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryCheckTest, WarnsOfQsosTheCategoriesDoNotAllow) {
  ConversionOptions options = TestOptions();
  options.CategoryMode = GetParam().mode;
  options.CategoryBand = GetParam().band;
  // The frequency comes with its own tag, so a record can have FREQ, BAND or both. The length of
  // the mode is counted here because it varies from two to four characters.
  const auto qso = [](const std::string& freq, const std::string& mode) {
    return "<CALL:4>K1AB" + freq + "<MODE:" + std::to_string(mode.size()) + ">" + mode +
           "<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:1>2<EOR>\r\n";
  };
  const std::string records = qso("<FREQ:6>14.025", "CW") + qso("<FREQ:5>7.040", "FT8") + qso("<BAND:3>20M", "SSB") +
                              qso("<FREQ:6>14.080", "RTTY") + qso("<FREQ:8>14074000<BAND:3>20M", "FT8") +
                              qso("<FREQ:3>ABC", "FM");
  const MemoryRun run = ConvertInMemory(options, kHeader + records);
  std::vector<std::string> texts;
  for (const Warning& warning : run.result.warnings) {
    // Other kinds must be dropped, since the fifth record, with its FREQ in hertz, also brings the
    // warning that the column follows the BAND.
    if (warning.kind == WarningKind::OtherModes || warning.kind == WarningKind::OtherBands) texts.push_back(warning.text);
  }
  EXPECT_EQ(texts, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryCheckTest,
    ::testing::Values(
        CategoryCase{"MixedAndAll", "MIXED", "ALL", {}},
        CategoryCase{"Cw", "CW", "ALL", {"CATEGORY-MODE is CW, but 5 QSOs are in other modes (first in line 4 of the ADIF file)."}},
        CategoryCase{"Ssb", "SSB", "ALL", {"CATEGORY-MODE is SSB, but 5 QSOs are in other modes (first in line 3 of the ADIF file)."}},
        CategoryCase{"Fm", "FM", "ALL", {"CATEGORY-MODE is FM, but 4 QSOs are in other modes (first in line 3 of the ADIF file)."}},
        CategoryCase{"Digital", "DIGITAL", "ALL", {"CATEGORY-MODE is DIGITAL, but 3 QSOs are in other modes (first in line 3 of the ADIF file)."}},
        CategoryCase{"Digi", "DIGI", "ALL", {"CATEGORY-MODE is DIGI, but 3 QSOs are in other modes (first in line 3 of the ADIF file)."}},
        CategoryCase{"ThreeVhfBands", "MIXED", "VHF-3-BAND",
                     {"CATEGORY-BAND is VHF-3-BAND, but 6 QSOs are on other bands (first in line 3 of the ADIF file)."}},
        CategoryCase{"LightChecksNoBand", "MIXED", "LIGHT", {}},
        CategoryCase{"PskAllowsAny", "PSK31", "", {}},
        CategoryCase{"TwentyMetres", "MIXED", "20M",
                     {"CATEGORY-BAND is 20M, but 2 QSOs are on other bands (first in line 4 of the ADIF file)."}},
        CategoryCase{"FortyMetres", "MIXED", "40M",
                     {"CATEGORY-BAND is 40M, but 5 QSOs are on other bands (first in line 3 of the ADIF file)."}},
        CategoryCase{"BothOneEach", "RTTY", "2M",
                     {"CATEGORY-MODE is RTTY, but 5 QSOs are in other modes (first in line 3 of the ADIF file).",
                      "CATEGORY-BAND is 2M, but 6 QSOs are on other bands (first in line 3 of the ADIF file)."}}),
    [](const auto& info) { return info.param.name; });

TEST(CategoryCheckSingularTest, TheSingularForOneQso) {
  ConversionOptions options = TestOptions();
  options.CategoryMode = "SSB";
  options.CategoryBand = "20M";
  options.Contest = FindContest("IARU-HF");
  const MemoryRun run = ConvertInMemory(
      options, kHeader + "<CALL:4>K1AB<FREQ:6>14.225<MODE:3>SSB<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:1>2<EOR>" +
                   "<CALL:4>K1AB<FREQ:5>7.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:1>2<EOR>\r\n");
  EXPECT_EQ(TextsOf(run.result.warnings), (std::vector<std::string>{
                                              "CATEGORY-MODE is SSB, but 1 QSO is in another mode (line 3 of the ADIF file).",
                                              "CATEGORY-BAND is 20M, but 1 QSO is on another band (line 3 of the ADIF file)."}));
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// The character goes into the middle of a value, not to its end, where trimming could hide it.
struct ControlField {
  std::string field;   // the ADIF field that holds the character, between `before` and `after`
  std::string before, after;
  std::string column;  // the column it is written into, as the warning names it; empty: it never
                       // reaches the line (the value is read as a number or a mode)
};

// Every control character and C1 code through every column a record fills: the QSO line shows "?"
// in its place and nothing raw, and the warning names the column.
TEST(ControlCharactersTest, BecomeQuestionMarksInEveryColumnAndAreWarnedOf) {
  // FREQ and MODE have no column name: for them only the absence of raw bytes is checked.
  const std::vector<ControlField> fields = {
      {"CALL", "K1", "AB", "call"},        {"QSO_DATE", "2023", "0415", "date"},
      {"TIME_ON", "12", "00", "time"},     {"STX", "1", "2", "sent exchange"},
      {"SRX", "2", "3", "received exchange"}, {"RST_SENT", "5", "9", "sent report"},
      {"RST_RCVD", "5", "9", "received report"}, {"FREQ", "14", ".025", ""}, {"MODE", "C", "W", ""}};
  // The NUL needs the constructor with a count, since a literal "\0" would make an empty string.
  // The last two entries are C1 codes, which take two bytes in UTF-8.
  const std::vector<std::string> characters = {std::string(1, '\0'), "\t", "\x1b", "\b", "\v", "\f", "\x7f",
                                               "\xc2\x85", "\xc2\x9b"};
  for (const ControlField& f : fields) {
    for (const std::string& c : characters) {
      SCOPED_TRACE(f.field + " with byte " + std::to_string(static_cast<unsigned char>(c[0])));
      // All fields start out valid, so the one replaced below is the only cause of a "?" or a
      // warning. The map writes the tags in alphabetical order.
      std::map<std::string, std::string> record = {
          {"CALL", "K1AB"}, {"QSO_DATE", "20230415"}, {"TIME_ON", "1200"}, {"FREQ", "14.025"},
          {"STX", "1"},     {"SRX", "2"},           {"RST_SENT", "599"}, {"RST_RCVD", "599"}, {"MODE", "CW"}};
      record[f.field] = f.before + c + f.after;
      std::string adif = kHeader;
      // The length is counted in bytes after the character went in. With a wrong length the reader
      // would cut the value and the character might never reach its column.
      for (const auto& [name, value] : record) adif += "<" + name + ":" + std::to_string(value.size()) + ">" + value;
      adif += "<EOR>\r\n";
      const MemoryRun run = ConvertInMemory(TestOptions(), adif);
      ASSERT_TRUE(run.file.has_value());
      // The 2 skips the CR LF that was searched for, so the next CR LF found is the end of the
      // first QSO line.
      const std::string line = run.file->substr(run.file->find("\r\nQSO: ") + 2);
      const std::string qso = line.substr(0, line.find("\r\n"));
      for (const char b : qso) {
        // Where char is signed, bytes from 128 up are negative and would all count as less than 32
        // without this cast. The 0xC2 is the first byte of a C1 code in UTF-8, so finding it means
        // that one was written raw.
        const auto code = static_cast<unsigned char>(b);
        EXPECT_FALSE(code < 32 || code == 127 || code == 0xC2) << "raw byte " << int(code) << " in " << qso;
      }
      if (f.column.empty()) continue;
      EXPECT_NE(qso.find('?'), std::string::npos) << qso;
      const std::vector<std::string> texts = TextsOf(run.result.warnings);
      const std::string expected = "1 QSO has control characters, written as \"?\", in the " + f.column + " column (line 3 of the ADIF file).";
      EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << ::testing::PrintToString(texts);
    }
  }
}

// The first record has a control character in its call and one in its sent exchange, the second
// one in its received exchange. That makes two QSOs and three columns, which the warning names in
// the order of the QSO line, not in the order of the ADIF fields.
TEST(ControlCharactersTest, ManyQsosNameEveryColumnOnce) {
  const std::string adif = kHeader +
      "<CALL:5>K1\x1b" "AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:3>1\t2<EOR>\r\n" +
      "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<SRX:4>2\xc2\x9b" "3<EOR>\r\n";
  const MemoryRun run = ConvertInMemory(TestOptions(), adif);
  const std::vector<std::string> texts = TextsOf(run.result.warnings);
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "2 QSOs have control characters, written as \"?\", in the sent exchange, call and received "
                      "exchange columns (first in line 3 of the ADIF file)."),
            texts.end())
      << ::testing::PrintToString(texts);
  // The exchange columns are measured after the change: the received "2?" is one group of two characters.
  EXPECT_EQ(run.result.received, GroupList{"2?3"});
}

// A line break in a path would otherwise make part of the path look like a line of the message,
// here a false count of QSO lines. The rest of an escape sequence, such as "[2J", stays as plain
// text once its first character is replaced.
TEST(ControlCharactersTest, PathsInMessagesShowThemAsQuestionMarks) {
  ConversionResult result;
  // A match at position 0 means that the summary begins with this text. The real count of a fresh
  // result, 0, must follow the path on its own line.
  EXPECT_EQ(SummaryText(result, "logs/x\n1 QSO line written.\x1b[2J.log").rfind(
                "Cabrillo file is saved as:\nlogs/x?1 QSO line written.?[2J.log\n0 QSO lines written.", 0),
            0u);
  ConversionOptions options = TestOptions();
  // The message is about a file that does not exist, so the test relies on there being none at
  // this path.
  options.SourceFile = "/tmp/no\nsuch\x1b[31m.adi";
  EXPECT_EQ(RefusalMessage(options), "File \"/tmp/no?such?[31m.adi\" does not exist!");
}

}  // namespace
}  // namespace tarvelo
