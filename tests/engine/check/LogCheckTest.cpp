#include "check/LogCheck.h"

#include <gtest/gtest.h>

#include "MemoryRun.h"

namespace tarvelo {
namespace {

// `name` becomes part of the test's name and must be unique and made of letters, digits and
// underscores. `warnings` is the complete list in its expected order, and an empty list says that
// the log must raise none.
struct WarningCase {
  std::string name;
  std::string records;  // after a three-line header, so the first record is on line 4
  std::vector<std::string> warnings;
};

class LogCheckTest : public ::testing::TestWithParam<WarningCase> {};

// A record on line 4 onwards: `fields` come after the usual call, frequency, mode, date and time.
std::string Qso(const std::string& time, const std::string& fields = "<STX:1>1<SRX:2>14") {
  return "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:" + std::to_string(time.size()) + ">" + time + fields + "<EOR>\r\n";
}

const std::string kHeader = "Test log\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";

// Keeps the order of the warnings, so comparing the result also checks which warning comes first.
std::vector<std::string> TextsOf(const std::vector<Warning>& warnings) {
  std::vector<std::string> texts;
  for (const Warning& warning : warnings) texts.push_back(warning.text);
  return texts;
}

// A record of its own call, FREQ, MODE, date and time, with both exchanges.
std::string QsoOf(const std::string& call, const std::string& freq, const std::string& mode, const std::string& date,
                  const std::string& time) {
  // Counts the length from the value, so callers can pass any text without breaking the record.
  const auto field = [](const std::string& name, const std::string& value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
  };
  // The exchanges are the same for each record and have one part on either side, so they raise no
  // warning and play no role in whether two QSOs are the same.
  return field("CALL", call) + field("FREQ", freq) + field("MODE", mode) + field("QSO_DATE", date) +
         field("TIME_ON", time) + "<STX:1>1<SRX:2>14<EOR>\r\n";
}

const std::string kTwiceOnce = "1 QSO is in the log twice (the same call, band, mode, date and time) (line 5 of the ADIF file).";

TEST_P(LogCheckTest, WarnsOfWhatASponsorWouldReject) {
  const test::MemoryRun run = test::ConvertInMemory(test::TestOptions(), kHeader + GetParam().records);
  // Expected in every case, even for a log from which no QSO line could be written.
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(TextsOf(run.result.warnings), GetParam().warnings);
}

// Checks the numbers and names a caller can use without taking the warning's text apart.
TEST(LogCheckDataTest, EachWarningCarriesItsKindCountLineAndFields) {
  const std::string records =
      Qso("1200", "<SRX:1>5<MY_STATE:2>MA") + Qso("1100", "<SRX:1>6<MY_STATE:2>MA") +
      "<CALL:3>K-1<FREQ:4>1402<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:4>1300<STX:1>1<SRX:1>7<EOR>\r\n<CALL:2>K1";
  const test::MemoryRun run = test::ConvertInMemory(test::TestOptions(), kHeader + records);
  struct Expected {
    WarningKind kind;
    std::int64_t count;
    std::int64_t line;
    std::vector<std::string> fields;
  };
  const std::vector<Expected> expected = {
      {WarningKind::NoSentExchange, 2, 4, {"MY_STATE"}},
      {WarningKind::TimeOffUsed, 1, 6, {}},
      {WarningKind::OutOfOrder, 1, 5, {}},
      {WarningKind::BadCall, 1, 6, {}},
      {WarningKind::OutsideBands, 1, 6, {}},
      {WarningKind::TextWithoutEor, 0, 7, {}},
  };
  // Must stop the test on a difference, since the loop below uses the same index for both lists.
  // The texts are printed to show which warning is missing or extra.
  ASSERT_EQ(run.result.warnings.size(), expected.size()) << ::testing::PrintToString(TextsOf(run.result.warnings));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Adds the warning's text to a failure inside the loop, where the index alone would say
    // little.
    SCOPED_TRACE(run.result.warnings[i].text);
    EXPECT_EQ(run.result.warnings[i].kind, expected[i].kind);
    EXPECT_EQ(run.result.warnings[i].count, expected[i].count);
    EXPECT_EQ(run.result.warnings[i].line, expected[i].line);
    EXPECT_EQ(run.result.warnings[i].fields, expected[i].fields);
  }
}

TEST(LogCheckDataTest, QsosInTheLogTwiceAreKeptAndCountedFromTheirFirstRepeat) {
  const test::MemoryRun run = test::ConvertInMemory(test::TestOptions(), kHeader + Qso("1200") + Qso("1201") +
                                                                             Qso("1201") + Qso("1201"));
  ASSERT_TRUE(run.file.has_value());
  EXPECT_EQ(run.result.qsoLines, 4);
  ASSERT_EQ(run.result.warnings.size(), 1u);
  EXPECT_EQ(run.result.warnings[0].kind, WarningKind::Twice);
  EXPECT_EQ(run.result.warnings[0].count, 2);
  EXPECT_EQ(run.result.warnings[0].line, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogCheckTest,
    ::testing::Values(
        WarningCase{"CleanLog", Qso("1200") + Qso("1201") + QsoOf("K2AB", "14.025", "CW", "20230415", "1201"), {}},
        WarningCase{"NoRecord", "<CALL:4>K1AB\r\n",
                    {"No QSO line was written: the file holds no record that ends in <EOR>.",
                     "Text after the last <EOR> was not converted (line 4 of the ADIF file): a record without <EOR>?"}},
        WarningCase{"OneWithoutSentExchange", Qso("1200") + Qso("1201", "<SRX:1>5<STX_STRING:3>ABC<MY_STATE:2>MA"),
                    {"1 QSO has no sent exchange (line 5 of the ADIF file). Fields with a value in it: STX_STRING, MY_STATE."}},
        WarningCase{"SomeWithoutSentExchange",
                    Qso("1200", "<SRX:1>5<MY_STATE:2>MA<MY_CQ_ZONE:1>5<TX_PWR:3>100<MY_NAME:2>AB") +
                        Qso("1201", "<SRX:1>5<MY_STATE:2>MA<MY_CQ_ZONE:1>5<TX_PWR:3>100<MY_NAME:2>AB<STX:0>") +
                        Qso("1202", "<SRX:1>5<MY_STATE:2>MA<MY_CQ_ZONE:1> <TX_PWR:3>100<MY_NAME:2>AB"),
                    {"3 QSOs have no sent exchange (first in line 4 of the ADIF file). Fields with a value in all of them: "
                     "MY_STATE, MY_NAME, TX_PWR."}},
        WarningCase{"NoReceivedExchangeWithoutAHint", Qso("1200", "<STX:1>1") + Qso("1201", "<STX:1>2<STATE:2>MA"),
                    {"2 QSOs have no received exchange (first in line 4 of the ADIF file)."}},
        WarningCase{"NoReceivedExchangeAMalformedFieldHoldsNoValue",
                    Qso("1200", "<STX:1>1<CQZ:2>05<STATE:X>MA") + Qso("1201", "<STX:1>2<CQZ:1>5<STATE:2>MA"),
                    {"2 QSOs have no received exchange (first in line 4 of the ADIF file). Fields with a value in all of them: CQZ."}},
        WarningCase{"TimeOffUsedOnce",
                    Qso("1200") + "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:4>1201<STX:1>1<SRX:2>14"
                                  "<EOR>\r\n",
                    {"1 QSO has no TIME_ON; its TIME_OFF was used (line 5 of the ADIF file)."}},
        WarningCase{"TimeOffUsedTwice",
                    "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:4>1201<STX:1>1<SRX:2>14<EOR>"
                    "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:4>1202<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"2 QSOs have no TIME_ON; their TIME_OFF was used (first in line 4 of the ADIF file)."}},
        WarningCase{"OneEarlier", Qso("1200") + Qso("1159") + Qso("1300"),
                    {"1 QSO is earlier than the QSO before it (line 5 of the ADIF file)."}},
        WarningCase{"SomeEarlier", Qso("1200") + Qso("1100") + Qso("1300") + Qso("1000"),
                    {"2 QSOs are earlier than the QSO before them (first in line 5 of the ADIF file)."}},
        WarningCase{"OneTwice", Qso("1200") + Qso("1200") + Qso("1201"), {kTwiceOnce}},
        WarningCase{"SomeTwiceAndAThirdTime", Qso("1200") + Qso("1300") + Qso("1200") + Qso("1300") + Qso("1200"),
                    {"2 QSOs are earlier than the QSO before them (first in line 6 of the ADIF file).",
                     "3 QSOs are in the log twice (the same call, band, mode, date and time) (first in line 6 of the ADIF file)."}},
        // The time as the line has it, to the minute; the call in any letter case; a band of its FREQ or BAND.
        WarningCase{"TwiceInTheSameMinute",
                    QsoOf("K1AB", "14.025", "CW", "20230415", "120010") + QsoOf("k1ab", "14.030", "CW", "20230415", "120050"),
                    {kTwiceOnce}},
        WarningCase{"TwiceByBand",
                    QsoOf("K1AB", "14.025", "CW", "20230415", "1200") +
                        "<CALL:4>K1AB<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n",
                    {kTwiceOnce}},
        WarningCase{"TwiceOutsideTheBands",
                    QsoOf("K1AB", "15.01", "CW", "20230415", "1200") + QsoOf("K1AB", "15.01", "CW", "20230415", "1200"),
                    {kTwiceOnce, "2 QSOs have a frequency outside the amateur bands (first in line 4 of the ADIF file)."}},
        WarningCase{"NotTwiceWhenOneOfTheFiveDiffers",
                    QsoOf("K1AB", "14.025", "CW", "20230415", "1200") + QsoOf("K1ABC", "14.025", "CW", "20230415", "1200") +
                        QsoOf("K1AB", "7.025", "CW", "20230415", "1200") + QsoOf("K1AB", "14.025", "SSB", "20230415", "1200") +
                        QsoOf("K1AB", "14.025", "CW", "20230416", "1200") + QsoOf("K1AB", "14.025", "CW", "20230416", "1201") +
                        QsoOf("K1AB", "15.01", "CW", "20230416", "1201") + QsoOf("K1AB", "15.02", "CW", "20230416", "1201"),
                    {"2 QSOs have a frequency outside the amateur bands (first in line 10 of the ADIF file).",
                     "CATEGORY-MODE is CW, but 1 QSO is in another mode (line 7 of the ADIF file)."}},
        WarningCase{"BadCalls",
                    Qso("1200") + "<CALL:6>K1-ABC<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<STX:1>1"
                                  "<SRX:2>14<EOR>\r\n<CALL:0><FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1202"
                                  "<STX:1>1<SRX:2>14<EOR>\r\n<CALL:8>DL/K1AB/p<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415"
                                  "<TIME_ON:4>1203<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"2 QSOs have a call that is empty or holds other characters than A-Z, 0-9 and / (first in line 5 of the ADIF file)."}},
        // Calls longer than 16 characters, tested a character at a time.
        WarningCase{"LongCalls",
                    Qso("1200") + "<CALL:18>DL/K1ABCDEFGHIJ/MM<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415"
                                  "<TIME_ON:4>1201<STX:1>1<SRX:2>14<EOR>\r\n<CALL:18>DL/K1ABCDEFGHIJ-MM<FREQ:6>14.025"
                                  "<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"1 QSO has a call that is empty or holds other characters than A-Z, 0-9 and / (line 6 of the ADIF file)."}},
        WarningCase{"OneOutOfBand",
                    "<CALL:4>K1AB<FREQ:5>14025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n"
                    "<CALL:4>K1AB<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"1 QSO has a frequency outside the amateur bands (line 4 of the ADIF file)."}},
        WarningCase{"SomeOutOfBand",
                    Qso("1200") +
                        "<CALL:4>K1AB<FREQ:5>15.01<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<STX:1>1<SRX:2>14<EOR>"
                        "<CALL:4>K1AB<FREQ:3>ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1202<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"2 QSOs have a frequency outside the amateur bands (first in line 5 of the ADIF file)."}},
        WarningCase{"OneBadDate",
                    "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:10>2023-04-15<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"1 QSO has a date or time in another form than YYYYMMDD and HHMM or HHMMSS (line 4 of the ADIF file)."}},
        // The date column of a date of nine characters looks like one of eight: the date read decides.
        WarningCase{"ADateOfNineDigits",
                    "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:9>202304159<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"1 QSO has a date or time in another form than YYYYMMDD and HHMM or HHMMSS (line 4 of the ADIF file)."}},
        WarningCase{"AControlCharacterInTheDate",
                    "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>2023\x01" "415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>\r\n",
                    {"1 QSO has control characters, written as \"?\", in the date column (line 4 of the ADIF file).",
                     "1 QSO has a date or time in another form than YYYYMMDD and HHMM or HHMMSS (line 4 of the ADIF file)."}},
        // A C1 code of two bytes is one "?": the columns after it stand one place further left.
        WarningCase{"AControlCodeOfTwoBytesInTheCall",
                    "<CALL:6>K1\xC2\x85" "AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:5>14 NY"
                    "<EOR>\r\n",
                    {"1 QSO has a call that is empty or holds other characters than A-Z, 0-9 and / (line 4 of the ADIF file).",
                     "1 QSO has control characters, written as \"?\", in the call column (line 4 of the ADIF file).",
                     "1 QSO has a received exchange with another number of parts than the sent one (line 4 of the ADIF file)."}},
        WarningCase{"SomeBadTimes", Qso("1200") + Qso("1201Z") + Qso("12020") + Qso("120300") + Qso("1204."),
                    {"3 QSOs have a date or time in another form than YYYYMMDD and HHMM or HHMMSS (first in line 5 of the ADIF file)."}},
        WarningCase{"TextAfterTheLastEor", Qso("1200") + "\r\n  \t\r\n  <CALL:4>W2CD<FREQ:6>14.025\r\n",
                    {"Text after the last <EOR> was not converted (line 7 of the ADIF file): a record without <EOR>?"}},
        WarningCase{"BlanksAfterTheLastEorAreFine", Qso("1200") + " \t \r\n\r\n", {}},
        WarningCase{"TextAfterTheEndMark", Qso("1200") + "\x1a" + Qso("1201"),
                    {"Reading stopped at the end-of-file mark (byte 26) in line 5 of the ADIF file; the file goes on after it."}},
        WarningCase{"EndMarkInsideALine", "   " + Qso("1200") + "  \x1a\r\n" + Qso("1201"),
                    {"Reading stopped at the end-of-file mark (byte 26) in line 5 of the ADIF file; the file goes on after it."}},
        WarningCase{"BlanksAfterTheEndMarkAreFine", Qso("1200") + "\x1a\r\n \x1a\t", {}},
        WarningCase{"OneExchangeWithOtherParts", Qso("1200", "<STX:5>05 MA<SRX:2>14"),
                    {"1 QSO has a received exchange with another number of parts than the sent one (line 4 of the ADIF file)."}},
        WarningCase{"SomeExchangesWithOtherParts",
                    Qso("1200", "<STX:5>05 MA<SRX:2>14") + Qso("1201", "<STX:5>05 MA<SRX:5>14 NY") +
                        Qso("1202", "<STX:5>05 MA<SRX:8>14 NY 3"),
                    {"2 QSOs have a received exchange with another number of parts than the sent one (first in line 4 of the ADIF file)."}},
        WarningCase{"ManyAtOnceInTheirOrder",
                    "<CALL:3>K-1<FREQ:4>1402<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:2>12<EOR>\r\n<CALL:2>K1",
                    {"1 QSO has no sent exchange (line 4 of the ADIF file).", "1 QSO has no received exchange (line 4 of the ADIF file).",
                     "1 QSO has no TIME_ON; its TIME_OFF was used (line 4 of the ADIF file).",
                     "1 QSO has a call that is empty or holds other characters than A-Z, 0-9 and / (line 4 of the ADIF file).",
                     "1 QSO has a frequency outside the amateur bands (line 4 of the ADIF file).",
                     "1 QSO has a date or time in another form than YYYYMMDD and HHMM or HHMMSS (line 4 of the ADIF file).",
                     "Text after the last <EOR> was not converted (line 5 of the ADIF file): a record without <EOR>?"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo
