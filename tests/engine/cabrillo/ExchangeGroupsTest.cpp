/*
 * Checks the sent and received exchange columns of a QSO line: where a group comes from, how it is
 * padded with zeros and aligned, and what is remembered from one record to the next. Most of the
 * checks go through ColumnsOf, which builds a complete line from a small record and cuts the two
 * columns out of it. The caller owns the ExchangeState, because the serial counter and the list of
 * groups sent live there and not in the line maker. PadSerial and RememberGroup are also tested
 * directly. Tables of cases give the options, the record and the expected column, blanks included.
 */
#include "cabrillo/ExchangeGroups.h"

#include <gtest/gtest.h>

#include "run/ConversionError.h"
#include "cabrillo/QsoLine.h"
#include "text/Text.h"
#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

// The exchange columns of the QSO line of a record that has `fields` besides the usual ones, found
// between the report and call columns around them; the line made as a run makes it (the usual one in
// one go where it can: the record has the FREQ and BAND of nearly every record).
struct ExchangeColumns {
  // Both keep their blanks, so a case can tell left alignment from right and an empty column from
  // a blank one.
  std::string sent, received;
};
// The fields passed in must end with <EOR>, as the record's fixed part does not. A bad record or
// counter comes out as an exception; otherwise the state is changed as a run would change it.
ExchangeColumns ColumnsOf(std::string_view fields, const ConversionOptions& options, ExchangeState& state) {
  // The options are copied to set the call that the fixed text before the sent column expects.
  ConversionOptions withCall = options;
  withCall.CallUsed = "K1XYZ";
  // A new maker is built on each call, so a counter that moves on between calls can only have done
  // so through the state.
  QsoLineMaker maker(withCall);
  MemorySink sink;
  LineWriter lines(sink);
  QsoFacts facts;
  RecordFault fault;
  // The record's text outlives the line's making, as a fault names a field by a view of it.
  const std::string record =
      "<FREQ:6>14.025<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<CALL:5>G4ABC" + std::string(fields);
  const std::string line(maker.BuildQsoLine(lines, facts, RecordText(record), state, fault));
  // The maker reports a bad record through the fault instead of throwing. Raising it here, before
  // the line is searched, gives the error tests their exception.
  if (fault) ThrowFault(fault);
  // The record has no report fields, yet 599 stands in both report columns. This text is 48
  // characters long, so the sent column starts at index 48.
  constexpr std::string_view kBefore = "QSO: 14025 CW 2023-04-15 1200 K1XYZ         599 ";
  constexpr std::string_view kBetween = " G4ABC         599 ";
  // The sent column is found by what follows it and not by a width, since a long group is not cut
  // and an as-is contest may leave the column empty. A ten-character column puts this text at
  // index 58.
  const std::size_t call = line.find(kBetween);
  EXPECT_EQ(line.substr(0, kBefore.size()), kBefore);
  EXPECT_NE(call, std::string::npos) << line;
  // The final - 1 leaves out the line's last character, which is not part of the received column.
  return {line.substr(kBefore.size(), call - kBefore.size()),
          line.substr(call + kBetween.size(), line.size() - call - kBetween.size() - 1)};
}

// Contests by name, each standing for a way its line lays out the exchange.
const std::string kIaruHf = "IARU-HF";  // left-aligned
const std::string kApSprint = "AP-SPRINT";  // right-aligned
const std::string kOceaniaDxCw = "OCEANIA-DX-CW";  // right-aligned
const std::string kSpdx = "SPDX CONTEST";  // as is
const std::string kOther = "all other contests";  // as is
const std::string kRtty = "CQ-WW-RTTY";  // the second received field
const std::string kPaccDigi = "PACCdigi";  // a locator cut to its square

struct PadCase {
  std::string group;
  SerialWidth format;
  std::string padded;
};

class PadSerialTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadSerialTest, GivesNumericGroupsTheirMinimumDigits) {
  EXPECT_EQ(PadSerial(GetParam().group, GetParam().format), GetParam().padded);
}

// The width is a minimum: 5 with Three becomes 005, while 1234 and the longer 007 with Two stay as
// they are. A sign, a letter or a blank makes the group text, which is left alone, and an empty
// group gets no zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadSerialTest,
    ::testing::Values(PadCase{"5", SerialWidth::One, "5"}, PadCase{"5", SerialWidth::Two, "05"},
                      PadCase{"5", SerialWidth::Three, "005"}, PadCase{"42", SerialWidth::Three, "042"},
                      PadCase{"007", SerialWidth::Two, "007"}, PadCase{"1234", SerialWidth::Three, "1234"},
                      PadCase{"", SerialWidth::Three, ""}, PadCase{"AB", SerialWidth::Three, "AB"},
                      PadCase{"-5", SerialWidth::Three, "-5"}, PadCase{"15 DX", SerialWidth::Three, "15 DX"}));

struct AlignCase {
  std::string group;
  std::string contest;
  std::string column;
};

class AlignGroupTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignGroupTest, LaysOutTheColumnByContest) {
  ConversionOptions options;
  options.Contest = FindContest(GetParam().contest);
  ExchangeState state;
  const std::string& group = GetParam().group;
  // An empty group means no STX field at all. The length is counted from the group, so groups of
  // ten and more get a two-digit length.
  const std::string stx = group.empty() ? "" : "<STX:" + std::to_string(group.size()) + ">" + group;
  EXPECT_EQ(ColumnsOf(stx + "<EOR>", options, state).sent, GetParam().column);
}

// The column is ten wide: 005 gets seven blanks after it or, for AP-SPRINT, before it. A group of
// twelve is written whole and widens the line. With no group, an aligned contest gives ten blanks
// and an as-is one nothing. The alignment belongs to the single contest, as OCEANIA-DX-CW and
// OCEANIA-DX-SSB differ.
INSTANTIATE_TEST_SUITE_P(Cases, AlignGroupTest,
                         ::testing::Values(AlignCase{"005", kIaruHf, "005       "},
                                           AlignCase{"005", kApSprint, "       005"},
                                           AlignCase{"005", kOceaniaDxCw, "       005"},
                                           AlignCase{"005", "OCEANIA-DX-SSB", "005       "}, AlignCase{"005", "ARRL-10", "005       "},
                                           AlignCase{"ABCDEFGHIJKL", kIaruHf, "ABCDEFGHIJKL"},
                                           AlignCase{"ABCDEFGHIJKL", kApSprint, "ABCDEFGHIJKL"},
                                           AlignCase{"ABCDEFGHIJ", kApSprint, "ABCDEFGHIJ"},
                                           AlignCase{"172EU0025", kIaruHf, "172EU0025 "},
                                           AlignCase{"ABCDEFGHIJKL", kSpdx, "ABCDEFGHIJKL"},
                                           AlignCase{"", kOther, ""},
                                           AlignCase{"", kIaruHf, "          "}));

TEST(RememberGroupTest, KeepsTheFirstDistinctTrimmedGroupsInOrder) {
  GroupList list;
  // The repeated 001 and the blank columns add nothing, and AB counts as ab because case is
  // ignored. With x and y the list holds five groups and is full, so z and w are dropped.
  for (const char* column : {"001       ", "  002", "001", "", "   ", "ab", "AB", "x", "y", "z", "w"}) {
    RememberGroup(list, column);
  }
  EXPECT_EQ(list, (GroupList{"001", "002", "ab", "x", "y"}));
}

TEST(RememberGroupTest, KeepsAtMost64CharactersOfAGroup) {
  GroupList list;
  // The text is 4,194,304 characters long, so a list that kept whole groups would grow with its
  // input.
  const std::string huge(4 << 20, 'A');
  RememberGroup(list, huge);
  RememberGroup(list, huge + "B");  // the same group as far as a summary can tell
  // A group of exactly 64 characters is kept without the dots, which makes it differ from the
  // shortened one and gives the list a second entry.
  RememberGroup(list, std::string(64, 'A'));
  EXPECT_EQ(list, (GroupList{std::string(64, 'A') + "...", std::string(64, 'A')}));
}

// The text is both the option and the counter's starting value, and textAfter is the counter once
// the record is done. The name becomes the test's name, so it must be unique and made of letters,
// digits and underscores.
struct SentCase {
  std::string name;
  SentSource source;
  std::string text;
  bool autoIncrease;
  std::string field;
  SerialWidth format;
  std::string contest;
  std::string record;
  std::string column;
  std::string textAfter;
};

class SentGroupColumnTest : public ::testing::TestWithParam<SentCase> {};

TEST_P(SentGroupColumnTest, TakesTheGroupFromItsSource) {
  const SentCase& c = GetParam();
  ConversionOptions options;
  options.SentGroupSource = c.source;
  options.SentGroupText = c.text;
  options.AutoIncrease = c.autoIncrease;
  options.SentGroupField = c.field;
  options.SerialFormat = c.format;
  options.Contest = FindContest(c.contest);
  ExchangeState state;
  // The counter starts as a copy of the option; from then on the state's text is the one that is
  // sent and moved on.
  state.sentText = c.text;
  EXPECT_EQ(ColumnsOf(c.record, options, state).sent, c.column);
  EXPECT_EQ(state.sentText, c.textAfter);
  const std::string trimmed(Trim(c.column));
  // The list remembers the group without its padding, and a blank column leaves no entry.
  EXPECT_EQ(state.sent, trimmed.empty() ? GroupList{} : GroupList{trimmed});
}

using enum SentSource;
using enum SerialWidth;

// The counter is kept as a plain number and padded when it is sent: 009 goes out as written and
// leaves 10. $F is hexadecimal 15, goes out unchanged and leaves 16. AutoIncrease matters for a
// Fixed source; with STX the counter stays at 9. A field is found by its full tag, so STATE is not
// taken from MY_STATE, nor STX from STX_STRING, and PACCdigi cuts JO90AB to JO90.
INSTANTIATE_TEST_SUITE_P(
    Cases, SentGroupColumnTest,
    ::testing::Values(
        SentCase{"StxThree", Default, "", false, "", Three, kIaruHf, "<STX:1>5<EOR>", "005       ", ""},
        SentCase{"StxThreeRight", Default, "", false, "", Three, kApSprint, "<STX:1>5<EOR>", "       005", ""},
        SentCase{"StxKeepsZeros", Default, "", false, "", Two, kIaruHf, "<STX:3>007<EOR>", "007       ", ""},
        SentCase{"StxTwoDigitLengthLeft", Default, "", false, "", One, kIaruHf, "<STX:12>ABCDEFGHIJKL<EOR>",
                 "ABCDEFGHIJKL", ""},
        SentCase{"StxTwoDigitLengthRight", Default, "", false, "", One, kOceaniaDxCw,
                 "<STX:12>ABCDEFGHIJKL<EOR>", "ABCDEFGHIJKL", ""},
        SentCase{"StxAsIs", Default, "", false, "", One, kSpdx, "<STX:12>ABCDEFGHIJKL<EOR>", "ABCDEFGHIJKL",
                 ""},
        SentCase{"StxWithTypeIndicator", Default, "", false, "", Three, kIaruHf, "<STX:3:N>001<EOR>", "001       ",
                 ""},
        SentCase{"NoStx", Default, "", false, "", Three, kIaruHf, "<SRX:1>5<EOR>", "          ", ""},
        SentCase{"NoStxAsIs", Default, "", false, "", Three, kOther, "<SRX:1>5<EOR>", "", ""},
        SentCase{"StxEmpty", Default, "", false, "", Three, kIaruHf, "<STX:0><EOR>", "          ", ""},
        SentCase{"AutoIncreaseIgnoredForStx", Default, "9", true, "", One, kIaruHf, "<STX:1>5<EOR>", "5         ",
                 "9"},
        SentCase{"FixedText", Fixed, "15 DX", false, "", Three, kRtty, "<EOR>", "15 DX     ", "15 DX"},
        SentCase{"FixedPadded", Fixed, "7", false, "", Two, kIaruHf, "<EOR>", "07        ", "7"},
        SentCase{"FixedAdvances", Fixed, "009", true, "", Three, kIaruHf, "<EOR>", "009       ", "10"},
        SentCase{"FixedHexAdvances", Fixed, "$F", true, "", One, kIaruHf, "<EOR>", "$F        ", "16"},
        SentCase{"FieldCutForPaccDigi", Field, "", false, "MY_GRIDSQUARE", One, kPaccDigi,
                 "<GRIDSQUARE:4>FN42<MY_GRIDSQUARE:6>JO90AB<EOR>", "JO90      ", ""},
        SentCase{"FieldByTagNotInsideLongerName", Field, "", false, "STATE", One, kIaruHf,
                 "<MY_STATE:2>MA<STATE:2>CT<EOR>", "CT        ", ""},
        SentCase{"FieldStxAfterStxString", Field, "", false, "STX", Two, kIaruHf, "<STX_STRING:3>ABC<STX:1>7<EOR>",
                 "07        ", ""},
        SentCase{"FieldMissing", Field, "", false, "QTH", Two, kIaruHf, "<STX:1>7<EOR>", "          ", ""}),
    [](const auto& info) { return info.param.name; });

TEST(SentGroupColumnTest, TheSerialCounterAdvancesPerRecord) {
  ConversionOptions options;
  options.SentGroupSource = SentSource::Fixed;
  options.SentGroupText = "1";
  options.AutoIncrease = true;
  options.SerialFormat = SerialWidth::Three;
  options.Contest = FindContest(kIaruHf);
  ExchangeState state;
  state.sentText = options.SentGroupText;
  std::vector<std::string> columns;
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    // The options still say 1 on all three rounds, so 002 and 003 can come only from the state.
    columns.push_back(ColumnsOf("<EOR>", options, state).sent);
    texts.push_back(state.sentText);
  }
  EXPECT_EQ(columns, (std::vector<std::string>{"001       ", "002       ", "003       "}));
  EXPECT_EQ(texts, (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(state.sent, (GroupList{"001", "002", "003"}));
}

TEST(SentGroupColumnTest, TheLastSerialNumberIsSentAndOnlyTheNextFails) {
  ConversionOptions options;
  options.SentGroupSource = SentSource::Fixed;
  // This is one below the largest 32-bit signed number, so two more records can be sent. Ten
  // digits fill the column, which is why no blanks are expected.
  options.SentGroupText = "2147483646";
  options.AutoIncrease = true;
  options.Contest = FindContest(kIaruHf);
  ExchangeState state;
  state.sentText = options.SentGroupText;
  EXPECT_EQ(ColumnsOf("<EOR>", options, state).sent, "2147483646");
  EXPECT_EQ(ColumnsOf("<EOR>", options, state).sent, "2147483647");
  // The exception is caught by hand to compare its message, so a call that returns has to be
  // reported as a failure explicitly.
  try {
    ColumnsOf("<EOR>", options, state);
    ADD_FAILURE() << "a serial number past 2147483647 was sent";
  } catch (const SerialNumberError& error) {
    EXPECT_STREQ(error.what(), "The serial number passed 2147483647.");
  }
  // Past the top the counter holds a marker and not a number, so 2147483647 itself is still sent
  // and the error waits for a record that needs the next one.
  EXPECT_EQ(state.sentText, kPastLastSerial);
}

struct SentErrorCase {
  std::string name;
  SentSource source;
  std::string text;
  std::string record;
};

class SentGroupColumnErrorTest : public ::testing::TestWithParam<SentErrorCase> {};

TEST_P(SentGroupColumnErrorTest, RaisesConversionError) {
  ConversionOptions options;
  options.SentGroupSource = GetParam().source;
  options.SentGroupText = GetParam().text;
  // Counting is on for the whole table because it is what makes an empty or non-numeric text an
  // error; 15 DX is a good fixed text without it.
  options.AutoIncrease = true;
  options.Contest = FindContest(kIaruHf);
  ExchangeState state;
  state.sentText = options.SentGroupText;
  EXPECT_THROW(ColumnsOf(GetParam().record, options, state), ConversionError);
  // A failed record must leave the counter and the list of sent groups as they were.
  EXPECT_EQ(state.sentText, GetParam().text);
  EXPECT_TRUE(state.sent.empty());
}

// 2147483648 is the first number too large to send. The last case fails in the record instead: its
// STX length is a letter.
INSTANTIATE_TEST_SUITE_P(Cases, SentGroupColumnErrorTest,
                         ::testing::Values(SentErrorCase{"EmptyCounter", Fixed, "", "<EOR>"},
                                           SentErrorCase{"TextCounter", Fixed, "15 DX", "<EOR>"},
                                           SentErrorCase{"CounterPastTheTop", Fixed, "2147483648", "<EOR>"},
                                           SentErrorCase{"StxLengthLetter", Default, "", "<STX:A>5<EOR>"}),
                         [](const auto& info) { return info.param.name; });

// The second field is used when it is enabled and the main group comes from a named field.
// StateAsSrx puts the STATE value in place of the SRX one.
struct ReceivedCase {
  std::string name;
  ReceivedSource source;
  std::string field;
  bool second;
  std::string secondField;
  bool stateAsSrx;
  SerialWidth format;
  std::string contest;
  std::string record;
  std::string column;
};

class ReceivedGroupColumnTest : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedGroupColumnTest, TakesTheGroupFromItsSource) {
  const ReceivedCase& c = GetParam();
  ConversionOptions options;
  options.ReceivedGroupSource = c.source;
  options.ReceivedGroupField = c.field;
  options.SecondFieldEnabled = c.second;
  options.SecondReceivedField = c.secondField;
  options.StateAsSrx = c.stateAsSrx;
  options.SerialFormat = c.format;
  options.Contest = FindContest(c.contest);
  ExchangeState state;
  EXPECT_EQ(ColumnsOf(c.record, options, state).received, c.column);
}

// Default and Field already name SentSource values here through the using enum above, so the
// ReceivedSource ones get names of their own.
constexpr auto Srx = ReceivedSource::Default;
constexpr auto FromField = ReceivedSource::Field;

// For CQ-WW-RTTY with a second field the zone gets two digits whatever the serial format, so SRX 5
// with STATE MA gives "05 MA", and DX stands in for a missing state. An empty SRX counts as 00,
// but a missing one leaves the column blank. A dash becomes a blank, and a group longer than two
// characters, such as 123 or 05-MA, gets no second part. The SRX source is padded to the serial
// format; a named field otherwise is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedGroupColumnTest,
    ::testing::Values(
        ReceivedCase{"SrxPadded", Srx, "", false, "", false, Three, kIaruHf, "<SRX:1>5<EOR>", "005       "},
        ReceivedCase{"FieldNotPadded", FromField, "SRX", false, "", false, Three, kIaruHf, "<SRX:1>5<EOR>",
                     "5         "},
        ReceivedCase{"FieldByTag", FromField, "GRIDSQUARE", false, "", false, One, kIaruHf,
                     "<MY_GRIDSQUARE:6>JO90AB<GRIDSQUARE:4>FN42<EOR>", "FN42      "},
        ReceivedCase{"ZoneAndState", FromField, "SRX", true, "STATE", false, One, kRtty,
                     "<SRX:1>5<STATE:2>MA<EOR>", "05 MA     "},
        ReceivedCase{"ZoneAndDx", FromField, "SRX", true, "STATE", false, One, kRtty, "<SRX:1>5<EOR>",
                     "05 DX     "},
        ReceivedCase{"TwoDigitZoneAndDx", FromField, "SRX", true, "STATE", false, One, kRtty, "<SRX:2>14<EOR>",
                     "14 DX     "},
        ReceivedCase{"EmptyZone", FromField, "SRX", true, "STATE", false, One, kRtty, "<SRX:0><EOR>",
                     "00 DX     "},
        ReceivedCase{"DashBecomesBlank", FromField, "SRX", true, "STATE", false, One, kRtty, "<SRX:5>05-MA<EOR>",
                     "05 MA     "},
        ReceivedCase{"LongGroupNoDx", FromField, "SRX", true, "STATE", false, One, kRtty, "<SRX:3>123<EOR>",
                     "123       "},
        ReceivedCase{"NoSrxNoGroup", FromField, "SRX", true, "STATE", false, One, kRtty, "<STATE:2>MA<EOR>",
                     "          "},
        ReceivedCase{"NoSecondField", FromField, "SRX", true, "", false, One, kRtty, "<SRX:1>5<STATE:2>MA<EOR>",
                     "05 DX     "},
        ReceivedCase{"LongSecondValue", FromField, "SRX", true, "QTH", false, One, kRtty,
                     "<SRX:1>5<QTH:11>LONG-PLACES<EOR>", "05 LONG PLACES"},
        ReceivedCase{"SecondIgnoredWhenDisabled", FromField, "SRX", false, "STATE", false, One, kRtty,
                     "<SRX:1>5<STATE:2>MA<EOR>", "5         "},
        ReceivedCase{"RttyDefaultSource", Srx, "", true, "STATE", false, Two, kRtty, "<SRX:1>5<STATE:2>MA<EOR>",
                     "05        "},
        ReceivedCase{"StateAsSrx", Srx, "", false, "", true, One, kIaruHf, "<SRX:2>14<STATE:2>MA<EOR>",
                     "MA        "},
        ReceivedCase{"StateAsSrxWithoutState", Srx, "", false, "", true, One, kIaruHf, "<SRX:2>14<EOR>",
                     "14        "},
        ReceivedCase{"StateNotMyState", Srx, "", false, "", true, One, kIaruHf,
                     "<MY_STATE:2>CT<SRX:2>14<STATE:2>MA<EOR>", "MA        "}),
    [](const auto& info) { return info.param.name; });

TEST(ReceivedGroupColumnTest, ABadLengthRaisesConversionError) {
  ConversionOptions options;
  options.Contest = FindContest(kIaruHf);
  options.StateAsSrx = true;
  ExchangeState state;
  // The SRX field is sound here, but STATE is read first choice under StateAsSrx, so its bad
  // length raises an error and is not treated as a missing state.
  EXPECT_THROW(ColumnsOf("<SRX:1>5<STATE:X>MA<EOR>", options, state), ConversionError);
}

}  // namespace
}  // namespace tarvelo
