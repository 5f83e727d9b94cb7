// Whole-logbook exports: only the QSOs of the contest period and of the contest's CONTEST_ID are kept.

#include "options/QsoFilter.h"

#include <gtest/gtest.h>

#include "MemoryRun.h"
#include "Refusals.h"

namespace tarvelo {
namespace {

const std::string kHeader = "Log\r\n<EOH>\r\n";

// A record of a QSO at `date` and `time`, with `more` fields after them.
std::string Qso(const std::string& call, const std::string& date, const std::string& time, const std::string& more = "") {
  // The lengths are taken from the values, so an unreadable date such as "2023-04-14" still sits
  // in a well-formed tag, <QSO_DATE:10>, and the case tests the value rather than the tag. Fields
  // passed in `more` must bring their own correct lengths. The line end after <EOR> keeps one
  // record to a line.
  return "<CALL:" + std::to_string(call.size()) + ">" + call + "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:" +
         std::to_string(date.size()) + ">" + date + "<TIME_ON:" + std::to_string(time.size()) + ">" + time + more +
         "<EOR>\r\n";
}

// An empty `from`, `to` or `contestId` leaves that condition unset. At least one of them must be
// set in a case, because the test also expects the filter to be active. `name` becomes part of the
// test's name, so it has to be unique and free of blanks and punctuation.
struct FilterCase {
  std::string name;
  std::string from, to, contestId;
  std::string record;
  QsoFilter::Verdict verdict;
};

class QsoFilterTest : public ::testing::TestWithParam<FilterCase> {};

// Judges one record on its own, without a run around it, so default options with just the three
// filter fields are enough.
TEST_P(QsoFilterTest, KeepsTheQsosOfThePeriodAndTheContest) {
  ConversionOptions options;
  options.PeriodFrom = GetParam().from;
  options.PeriodTo = GetParam().to;
  options.OnlyContestId = GetParam().contestId;
  const QsoFilter filter(options);
  EXPECT_TRUE(filter.Active());
  EXPECT_EQ(filter.Judge(RecordText(GetParam().record)), GetParam().verdict);
}

using enum QsoFilter::Verdict;
// Both ends belong to the period as whole minutes: a QSO at 12:00:59 on the first day and one at
// 23:59:59 on the last day are still inside.
const std::string kFrom = "2023-04-15 12:00";
const std::string kTo = "2023-04-16 23:59";

// Seconds are cut off before comparing: 115959 counts as 11:59 and falls outside, 120059 as 12:00
// and stays. A date or time that is missing or can't be read keeps the QSO, so nothing is dropped
// on a guess; a missing CONTEST_ID, in contrast, drops it. TimeOffStandsIn works because of that
// rule: had TIME_OFF been ignored, the verdict would be Keep. ContestIdIsJudgedFirst fails both
// conditions, and the contest decides the verdict.
INSTANTIATE_TEST_SUITE_P(
    Cases, QsoFilterTest,
    ::testing::Values(
        FilterCase{"FirstMinute", kFrom, kTo, "", Qso("K1AB", "20230415", "1200"), Keep},
        FilterCase{"FirstMinuteWithSeconds", kFrom, kTo, "", Qso("K1AB", "20230415", "120059"), Keep},
        FilterCase{"MinuteBefore", kFrom, kTo, "", Qso("K1AB", "20230415", "115959"), OutsidePeriod},
        FilterCase{"LastMinute", kFrom, kTo, "", Qso("K1AB", "20230416", "235959"), Keep},
        FilterCase{"MinuteAfter", kFrom, kTo, "", Qso("K1AB", "20230417", "0000"), OutsidePeriod},
        FilterCase{"OpenStart", "", kTo, "", Qso("K1AB", "19991231", "0000"), Keep},
        FilterCase{"OpenEnd", kFrom, "", "", Qso("K1AB", "20991231", "2359"), Keep},
        FilterCase{"OpenEndBefore", kFrom, "", "", Qso("K1AB", "20230414", "2359"), OutsidePeriod},
        FilterCase{"TimeOffStandsIn", kFrom, kTo, "",
                   "<CALL:4>K1AB<QSO_DATE:8>20230414<TIME_OFF:4>1200<EOR>", OutsidePeriod},
        FilterCase{"UnreadableDateIsKept", kFrom, kTo, "", Qso("K1AB", "2023-04-14", "1200"), Keep},
        FilterCase{"ImpossibleDateIsKept", kFrom, kTo, "", Qso("K1AB", "20230231", "1200"), Keep},
        FilterCase{"UnreadableTimeIsKept", kFrom, kTo, "", Qso("K1AB", "20230414", "12:00"), Keep},
        FilterCase{"NoTimeIsKept", kFrom, kTo, "", "<CALL:4>K1AB<QSO_DATE:8>20230414<EOR>", Keep},
        FilterCase{"MalformedDateIsKept", kFrom, kTo, "", "<CALL:4>K1AB<QSO_DATE:X>20230414<TIME_ON:4>1200<EOR>", Keep},
        FilterCase{"ContestIdMatches", "", "", "CQ-WW-CW", Qso("K1AB", "20230414", "1200", "<CONTEST_ID:8>CQ-WW-CW"),
                   Keep},
        FilterCase{"ContestIdCaseAndBlanks", "", "", " cq-ww-cw ",
                   Qso("K1AB", "20230414", "1200", "<CONTEST_ID:10> cq-ww-cw "), Keep},
        FilterCase{"ContestIdDiffers", "", "", "CQ-WW-CW", Qso("K1AB", "20230414", "1200", "<CONTEST_ID:6>CQ-WPX"),
                   OtherContest},
        FilterCase{"ContestIdMissing", "", "", "CQ-WW-CW", Qso("K1AB", "20230414", "1200"), OtherContest},
        FilterCase{"ContestIdIsJudgedFirst", kFrom, kTo, "CQ-WW-CW", Qso("K1AB", "20230414", "1200"), OtherContest},
        FilterCase{"BothHold", kFrom, kTo, "CQ-WW-CW", Qso("K1AB", "20230415", "1300", "<CONTEST_ID:8>CQ-WW-CW"),
                   Keep}),
    [](const auto& info) { return info.param.name; });

// A plain TEST beside the parameterized suite of the same name: it has no case to read, so
// GetParam() can't be used here.
TEST(QsoFilterTest, WithNothingSetItIsNotActive) { EXPECT_FALSE(QsoFilter(ConversionOptions{}).Active()); }

// No `message` means that the options are accepted.
struct PeriodCheckCase {
  std::string from, to;
  std::optional<std::string> message;
};

class PeriodCheckTest : public ::testing::TestWithParam<PeriodCheckCase> {};

// Starts from TestOptions so that the period is the one thing that can be refused; the cases
// without a message would fail if some other option were refused too.
TEST_P(PeriodCheckTest, RefusesAPeriodThatIsNoneBeforeTheRun) {
  ConversionOptions options = test::TestOptions();
  options.PeriodFrom = GetParam().from;
  options.PeriodTo = GetParam().to;
  EXPECT_EQ(test::RefusalMessage(options, OptionChecks::WithoutFiles), GetParam().message);
}

const std::string kBadStart = "The contest period's start is not a date and time (YYYY-MM-DD HH:MM)!";
const std::string kBadEnd = "The contest period's end is not a date and time (YYYY-MM-DD HH:MM)!";

// An end equal to the start is a valid period of one minute, while an end one minute earlier is
// refused. With "x" and "y" both ends are wrong and the start is the one reported. Blanks around
// the text are allowed, but 2023-02-29 is not, as 2023 has no such day.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodCheckTest,
                         ::testing::Values(PeriodCheckCase{"", "", std::nullopt},
                                           PeriodCheckCase{" 2024-02-29 23:59 ", "", std::nullopt},
                                           PeriodCheckCase{"2023-02-29 00:00", "", kBadStart},
                                           PeriodCheckCase{"2023-04-15", "", kBadStart},
                                           PeriodCheckCase{"2023-04-15 24:00", "", kBadStart},
                                           PeriodCheckCase{"2023-4-15 12:00", "", kBadStart},
                                           PeriodCheckCase{"", "2023-04-15 12:60", kBadEnd},
                                           PeriodCheckCase{"x", "y", kBadStart},
                                           PeriodCheckCase{"2023-04-15 12:00", "2023-04-15 12:00", std::nullopt},
                                           PeriodCheckCase{"2023-04-15 12:00", "2023-04-15 11:59",
                                                           "The contest period ends before it starts!"}));

// `minute` is the typed text as twelve digits, year first. At this fixed width, comparing two of
// them as text gives their order in time.
struct MinuteCase {
  std::string typed;
  std::optional<std::string> minute;
};

class MinuteOfTest : public ::testing::TestWithParam<MinuteCase> {};

// The quotes around the typed text make leading and trailing blanks or tabs visible when a case
// fails.
TEST_P(MinuteOfTest, ReadsTheTypedFormDigitByDigit) {
  EXPECT_EQ(MinuteOf(GetParam().typed), GetParam().minute) << '"' << GetParam().typed << '"';
}

// The form is checked position by position, so a sign is no digit: "+023" has the right width, and
// a number parser could take it for 23, yet it is refused. Blanks are dropped at the ends only; a
// second one between date and time shifts the digits and is refused. Day 31 of April and minute 60
// show that the values are checked as well as the form.
INSTANTIATE_TEST_SUITE_P(Cases, MinuteOfTest,
                         ::testing::Values(MinuteCase{"2023-04-15 12:05", "202304151205"},
                                           MinuteCase{"\t2024-02-29 23:59  ", "202402292359"},
                                           MinuteCase{"1970-01-01 00:00", "197001010000"},
                                           MinuteCase{"2023-04-15T12:05", std::nullopt},
                                           MinuteCase{"2023/04/15 12:05", std::nullopt},
                                           MinuteCase{"2023-04-15 12.05", std::nullopt},
                                           MinuteCase{"2023-04-15 1205", std::nullopt},
                                           MinuteCase{"2023-04-15 12:05:00", std::nullopt},
                                           MinuteCase{"2023-04-15  12:05", std::nullopt},
                                           MinuteCase{"2023-04-1x 12:05", std::nullopt},
                                           MinuteCase{"+023-04-15 12:05", std::nullopt},
                                           MinuteCase{"2023-04-31 12:05", std::nullopt},
                                           MinuteCase{"2023-04-15 23:60", std::nullopt},
                                           MinuteCase{"", std::nullopt}));

// Day 0 is 1970-01-01, so subtracting two numbers gives the days between two dates. From
// 2000-02-28 to 2000-03-01 that is 2, because 29 February lies between them. Month 13 and a text
// of seven digits give no number.
TEST(DayNumberTest, CountsCalendarDays) {
  EXPECT_EQ(DayNumber("19700101"), 0);
  EXPECT_EQ(DayNumber("20000301").value() - DayNumber("20000228").value(), 2);  // 2000 is a leap year
  EXPECT_EQ(DayNumber("21000301").value() - DayNumber("21000228").value(), 1);  // 2100 is not
  EXPECT_EQ(DayNumber("20240101").value() - DayNumber("20231231").value(), 1);
  EXPECT_EQ(DayNumber("20231301"), std::nullopt);
  EXPECT_EQ(DayNumber("2023041"), std::nullopt);
}

// Uses a counter from 1 and puts the three QSOs to leave out between the two to keep. If a QSO
// left out took a number, G4GH would get more than 2.
TEST(LeftOutQsosTest, TakeNoSerialNumberNoGroupAndNoWarningAndAreCountedInTheSummary) {
  ConversionOptions options = test::TestOptions();
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "1";
  options.AutoIncrease = true;
  options.PeriodFrom = "2023-04-15 00:00";
  options.PeriodTo = "2023-04-16 23:59";
  options.OnlyContestId = "cq-ww-cw";
  const std::string id = "<CONTEST_ID:8>CQ-WW-CW";
  // W2CD is a day early, N3EF belongs to another contest and K-1 is made on the day after the end.
  // That gives two outside the period and one of another contest, each QSO counted once.
  const std::string adif = kHeader + Qso("K1AB", "20230415", "1200", id) + Qso("W2CD", "20230414", "1200", id) +
                           Qso("N3EF", "20230415", "1300", "<CONTEST_ID:6>CQ-WPX") + Qso("K-1", "20230417", "0000", id) +
                           Qso("G4GH", "20230416", "0100", id);
  const test::MemoryRun run = test::ConvertInMemory(options, adif);
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  ASSERT_TRUE(run.file.has_value());
  EXPECT_NE(run.file->find("X1Y           599 1          K1AB "), std::string::npos);
  EXPECT_NE(run.file->find("X1Y           599 2          G4GH "), std::string::npos);
  EXPECT_EQ(run.file->find("W2CD"), std::string::npos);
  EXPECT_EQ(run.result.qsoLines, 2);
  EXPECT_EQ(run.result.outsidePeriod, 2);
  EXPECT_EQ(run.result.otherContests, 1);
  EXPECT_EQ(run.result.sent, (GroupList{"1", "2"}));
  // The kept QSOs have no SRX field, which explains this one warning. The call "K-1" adds none, as
  // its QSO is gone before the log is checked. The size is tested first so that the index is
  // valid.
  EXPECT_TRUE(run.result.warnings.size() == 1 && run.result.warnings[0].kind == WarningKind::NoReceivedExchange);
  EXPECT_EQ(run.result.nextSentGroupText, "1");
  const std::string summary = SummaryText(run.result, "x1y.log");
  // Compares the part up to the first blank line; the group texts after it are not the subject
  // here.
  EXPECT_EQ(summary.substr(0, summary.find("\n\n")),
            "Cabrillo file is saved as:\nx1y.log\n2 QSO lines written.\n"
            "2 QSOs outside the contest period were left out.\n"
            "1 QSO of other contests (CONTEST_ID) was left out.");
}

// Fills the result by hand, as the wording depends on the counts alone. With no QSOs of other
// contests, the first text must end right after the period's line.
TEST(LeftOutQsosTest, TheSingularAndNoLineWhenNoneWasLeftOut) {
  ConversionResult result;
  result.qsoLines = 3;
  result.outsidePeriod = 1;
  const std::string summary = SummaryText(result, "x.log");
  EXPECT_EQ(summary.substr(0, summary.find("\n\n")),
            "Cabrillo file is saved as:\nx.log\n3 QSO lines written.\n1 QSO outside the contest period was left out.");
  result.outsidePeriod = 0;
  result.otherContests = 5;
  EXPECT_NE(SummaryText(result, "x.log").find("\n5 QSOs of other contests (CONTEST_ID) were left out.\n"),
            std::string::npos);
}

// `warnings` holds the complete texts in the expected order, so an additional warning fails the
// case too.
struct SpanCase {
  std::string name;
  std::string lastDate;
  std::string from;  // a contest period's start; empty: none
  std::vector<std::string> warnings;
};

class LogbookSpanTest : public ::testing::TestWithParam<SpanCase> {};

// The date under test is in the middle record, and the last one goes back to 16 April. The span
// therefore has to come from the earliest and latest dates: in FiveDays, first to last record
// would give 1 day instead of 5. The step back also causes kEarlier in each case, which shows that
// the span warning comes before it.
TEST_P(LogbookSpanTest, WarnsFirstWhenTheQsosSpanMoreThanFourDaysAndNoPeriodIsSet) {
  ConversionOptions options = test::TestOptions();
  options.PeriodFrom = GetParam().from;
  const std::string adif = kHeader + Qso("K1AB", "20230415", "1200", "<STX:1>1<SRX:1>2") +
                           Qso("K1AB", GetParam().lastDate, "1200", "<STX:1>1<SRX:1>2") +
                           Qso("K1AB", "20230416", "1200", "<STX:1>1<SRX:1>2");
  const test::MemoryRun run = test::ConvertInMemory(options, adif);
  std::vector<std::string> texts;
  for (const Warning& warning : run.result.warnings) texts.push_back(warning.text);
  EXPECT_EQ(texts, GetParam().warnings);
}

const std::string kEarlier = "1 QSO is earlier than the QSO before it (line 5 of the ADIF file).";

// From 15 to 19 April is 4 days and passes; to 20 April is 5 and warns. In the last case the
// period starts in 2000 and has no end, so it keeps all three QSOs, and merely being set it
// silences the span warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogbookSpanTest,
    ::testing::Values(SpanCase{"FourDaysExactly", "20230419", "", {kEarlier}},
                      SpanCase{"FiveDays", "20230420", "",
                               {"The QSOs span 5 days (2023-04-15 to 2023-04-20); a contest lasts a few days \u2014 set "
                                "the contest period to convert only its QSOs.",
                                kEarlier}},
                      SpanCase{"YearsWithAPeriodSet", "20250420", "2000-01-01 00:00", {kEarlier}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo
