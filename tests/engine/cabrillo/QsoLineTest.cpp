/*
 * Checks how the text of an ADIF record becomes one QSO line of a Cabrillo log. Tables of input
 * and expected text cover the frequency and band columns first, then whole lines and the reasons
 * for which a record is refused. A line is built in two ways: BuildQsoLine works through a
 * LineWriter and hands a refusal back in a RecordFault, while BuildReference fills a string and
 * throws ConversionError. The last test feeds both the same random records and compares text,
 * column spans, facts and remembered groups. The caller keeps the ExchangeState from line to line,
 * so each way gets its own there.
 */
#include "cabrillo/QsoLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tarvelo/Choices.h"
#include "run/ConversionError.h"
#include "files/TextFile.h"
#include "tarvelo/Choices.h"

namespace tarvelo {

// Every fact, for a failed comparison (in the types' namespace, where the test's printing finds
// it). The binding names each member of QsoFacts, so that one added to it does not compile here
// until it is printed too; operator== compares them all by itself.
void PrintTo(const QsoFacts& facts, std::ostream* out) {
  const auto& [freq, freqInBand, freqFollowsBand, freqInOtherBand, band, mode, date, time, timeFromTimeOff, call,
               callText, controlColumns, whole] = facts;
  *out << "{freq \"" << freq << "\" inBand " << freqInBand << " followsBand " << freqFollowsBand << " inOtherBand "
       << freqInOtherBand << " band " << (band ? std::to_string(*band) : "none") << " mode \"" << mode << "\" date \""
       << date << "\" time \"" << time << "\" fromTimeOff " << timeFromTimeOff << " call \"" << call << "\" callText \""
       << callText << "\" controlColumns " << controlColumns << " whole " << whole[0] << whole[1] << "}";
}

// Prints the span as half-open: [5, 10) covers columns 5 to 9. Without this a failed comparison of
// two span lists would show raw bytes.
void PrintTo(const ColumnSpan& span, std::ostream* out) { *out << "[" << span.begin << ", " << span.end << ")"; }

namespace {

// One input and the exact text expected for it, blanks included, since the alignment is part of
// the result.
struct TextCase {
  std::string in;
  std::string out;
};

class FrequencyFromFreqTest : public ::testing::TestWithParam<TextCase> {};

// The usual column is five characters, right-aligned, so 3.5 MHz is expected as " 3500". Fractions
// of a kilohertz are cut, not rounded: 7,0305 is 7030.5 kHz and gives " 7030", and 0.1357 gives "
// 0135". A comma counts as the decimal point, and blanks around the value are dropped.
TEST_P(FrequencyFromFreqTest, GivesKilohertzOrTheBand) {
  EXPECT_EQ(FrequencyFromFreq(GetParam().in), GetParam().out) << GetParam().in;
}

// The upper edge of a band is still inside it: 148, 225 and 24250 give their band, while 225.5 and
// 24250.1 do not. Those come back as text with four decimals, which is wider than five characters,
// so a caller cannot count on the width. 1400 is in no band either, but its first two characters,
// 14, give "  144". Empty text is no failure here and gives "  000".
INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyFromFreqTest,
    ::testing::Values(
        TextCase{"14.025", "14025"}, TextCase{"7,0305", " 7030"}, TextCase{"3.5", " 3500"}, TextCase{"1.838", " 1838"},
        TextCase{"0.1357", " 0135"}, TextCase{"50.1", "50100"}, TextCase{"28.5", "28500"},
        TextCase{"14.0250000", "14025"}, TextCase{" 14.025 ", "14025"}, TextCase{".5", "  500"},
        TextCase{"7,0,1", " 70.1"}, TextCase{"14.", "14000"}, TextCase{"", "  000"},
        // whole megahertz
        TextCase{"14", "14000"}, TextCase{"7", " 7000"}, TextCase{"435", "  432"}, TextCase{"1296", " 1200"},
        // from 100 MHz the band decides, edges included
        TextCase{"144.300", "  144"}, TextCase{"146.52", "  144"}, TextCase{"148", "  144"},
        TextCase{"432.1", "  432"}, TextCase{"438.5", "  432"}, TextCase{"1296.1", " 1200"},
        TextCase{"222.1", "  222"}, TextCase{"225", "  222"}, TextCase{"903.1", "  902"},
        TextCase{"2320.1", " 2.3G"}, TextCase{"3400", " 3.4G"}, TextCase{"5760.1", " 5.7G"},
        TextCase{"10368.1", "  10G"}, TextCase{"24192", "  24G"}, TextCase{"24250", "  24G"},
        TextCase{"47088", "  47G"}, TextCase{"76032", "  75G"}, TextCase{"119980", " 122G"},
        TextCase{"134928", " 134G"}, TextCase{"250000", " 241G"},
        // outside every band: the first two characters decide, else the text stays
        TextCase{"225.5", "225.5000"}, TextCase{"24250.1", "24250.1000"}, TextCase{"1400", "  144"},
        TextCase{"500.5", "500.5000"}));

class BandColumnTest : public ::testing::TestWithParam<TextCase> {};

// The name is matched in either letter case, so 20M and 20m both give "14000". A name that is no
// known band comes back unchanged and unpadded: "20" without its unit stays "20".
TEST_P(BandColumnTest, GivesTheColumnOfTheBandsLowerEdge) {
  EXPECT_EQ(BandColumn(GetParam().in), GetParam().out) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(Cases, BandColumnTest,
                         ::testing::Values(TextCase{"160M", " 1800"}, TextCase{"80M", " 3500"},
                                           TextCase{"40M", " 7000"}, TextCase{"20M", "14000"},
                                           TextCase{"20m", "14000"}, TextCase{"15M", "21000"},
                                           TextCase{"10M", "28000"}, TextCase{"2M", "  144"},
                                           TextCase{"70CM", "  432"}, TextCase{"23CM", " 1200"},
                                           TextCase{"30M", "10100"}, TextCase{"6M", "50000"},
                                           TextCase{"13CM", " 2.3G"}, TextCase{"2190M", " 0135"},
                                           TextCase{"60M", " 5060"}, TextCase{"17M", "18068"},
                                           TextCase{"12M", "24890"}, TextCase{"5M", "54000"},
                                           TextCase{"1.25M", "  222"}, TextCase{"33CM", "  902"},
                                           TextCase{"3CM", "  10G"}, TextCase{"1MM", " 241G"},
                                           TextCase{"SUBMM", "SUBMM"}, TextCase{"20", "20"}));

// A record and what is expected of it. In BuildQsoLineTest `line` is the finished QSO line; in
// BuildQsoLineErrorTest it is the text of the error. `name` becomes part of the test's name, so it
// must be unique in its table and hold only letters, digits and underscores.
struct LineCase {
  std::string name;
  std::string record;
  std::string line;
};

// The QSO line of `record` made by the run's entry, BuildQsoLine; a record that cannot become a line
// throws ConversionError with the reason the run is given.
std::string RunLineOf(QsoLineMaker& maker, QsoFacts& facts, const RecordText& record, ExchangeState& exchange) {
  MemorySink sink;
  LineWriter lines(sink);
  RecordFault fault;
  // Copied into a string of its own, because the writer and the sink that the line was made with
  // end with this function.
  const std::string line(maker.BuildQsoLine(lines, facts, record, exchange, fault));
  // BuildQsoLine reports a refusal only through `fault`, so it is looked at before the line is
  // used. Turning it into an exception lets the callers treat both ways of building alike.
  if (fault) ThrowFault(fault);
  return line;
}

// The QSO line of `record`, made as a run makes it.
std::string LineOf(std::string_view record, const ConversionOptions& options, ExchangeState& exchange) {
  // Maker and facts are new for each call, so nothing but `exchange` carries over from one call to
  // the next.
  QsoLineMaker maker(options);
  QsoFacts facts;
  return RunLineOf(maker, facts, RecordText(record), exchange);
}

class BuildQsoLineTest : public ::testing::TestWithParam<LineCase> {};

// The expected lines show the widths: K1XYZ is followed by nine blanks, which is a call column of
// 13 and a separator, and the group 001 by eight, which is a column of 10 and a separator.
TEST_P(BuildQsoLineTest, LaysOutTheColumns) {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  options.Contest = FindContest("IARU-HF");  // exchange columns left-aligned in 10
  ExchangeState exchange;
  EXPECT_EQ(LineOf(GetParam().record, options, exchange), GetParam().line);
}

// Most cases fix one rule each. A time is cut to its minutes (143059 gives 1430) and a report to
// three characters (5999 gives 599). A missing, empty or blank report becomes 59 for SSB, USB and
// FM, and 599 for CW, RTTY and an empty mode. A call of 16 characters is not cut but pushes the
// later columns to the right. The COMMENT of length 24 spans the whole text
// "<CALL:4>FAKE<MODE:3>SSB ", so fields are found by their declared lengths and not by searching
// for tag names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildQsoLineTest,
    ::testing::Values(
        LineCase{"Full",
                 "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:6>143059<CALL:6>DL1ABC<RST_SENT:3>599"
                 "<RST_RCVD:3>579<STX:3>001<SRX:2>14<EOR>",
                 "QSO: 14025 CW 2023-04-15 1430 K1XYZ         599 001        DL1ABC        579 14         "},
        LineCase{"PhoneDefaultsAndNoGroups",
                 "<FREQ:5>7.150<MODE:3>SSB<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<EOR>",
                 "QSO:  7150 PH 2023-04-15 0905 K1XYZ         59             G4ABC         59             "},
        LineCase{"UsbIsPhone",
                 "<BAND:3>20M<MODE:3>USB<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<EOR>",
                 "QSO: 14000 PH 2023-04-15 0905 K1XYZ         59             G4ABC         59             "},
        LineCase{"EmptyFreqLetsBandDecide",
                 "<FREQ:0><BAND:4>160M<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<EOR>",
                 "QSO:  1800 CW 2023-04-15 0905 K1XYZ         599            G4ABC         599            "},
        LineCase{"FreqWinsOverBand",
                 "<BAND:3>40M<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<EOR>",
                 "QSO: 14025 CW 2023-04-15 0905 K1XYZ         599            G4ABC         599            "},
        LineCase{"EmptyModeAndReports",
                 "<FREQ:6>14.025<MODE:0><QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<RST_SENT:0><RST_RCVD:4>5999"
                 "<EOR>",
                 "QSO: 14025    2023-04-15 0905 K1XYZ         599            G4ABC         599            "},
        LineCase{"BlankReportsAreMissingOnes",
                 "<FREQ:5>7.150<MODE:3>SSB<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<RST_SENT:2>  "
                 "<RST_RCVD:1>\t<EOR>",
                 "QSO:  7150 PH 2023-04-15 0905 K1XYZ         59             G4ABC         59             "},
        LineCase{"TypedTagsAndLongCall",
                 "<FREQ:8:N>14.02500<MODE:4:E>RTTY<QSO_DATE:8:D>20230415<TIME_ON:6:T>235959"
                 "<CALL:16:S>VERYLONGCALLSIGN<RST_SENT:3:S>-10<EOR>",
                 "QSO: 14025 RY 2023-04-15 2359 K1XYZ         -10            VERYLONGCALLSIGN 599            "},
        LineCase{"TimeOffWhenNoTimeOn",
                 "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:6>143512<CALL:5>G4ABC<EOR>",
                 "QSO: 14025 CW 2023-04-15 1435 K1XYZ         599            G4ABC         599            "},
        LineCase{"TimeOnWinsOverTimeOff",
                 "<TIME_OFF:4>1500<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1430<CALL:5>G4ABC<EOR>",
                 "QSO: 14025 CW 2023-04-15 1430 K1XYZ         599            G4ABC         599            "},
        LineCase{"FieldsInsideACommentAreNotFields",
                 "<COMMENT:24><CALL:4>FAKE<MODE:3>SSB <FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905"
                 "<CALL:5>G4ABC<EOR>",
                 "QSO: 14025 CW 2023-04-15 0905 K1XYZ         599            G4ABC         599            "},
        LineCase{"Microwave",
                 "<FREQ:7>10368.1<MODE:2>FM<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5>G4ABC<EOR>",
                 "QSO:   10G FM 2023-04-15 0905 K1XYZ         59             G4ABC         59             "}),
    [](const auto& info) { return info.param.name; });

class BuildQsoLineErrorTest : public ::testing::TestWithParam<LineCase> {};

// Uses the reference way, which throws. The whole message is compared, so a change of wording
// shows here and in the next test, which runs over the same table.
TEST_P(BuildQsoLineErrorTest, RaisesConversionErrorNamingTheFirstFailingColumn) {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  options.Contest = FindContest("IARU-HF");
  ExchangeState exchange;
  try {
    std::string line;
    QsoFacts facts;
    QsoLineMaker(options).BuildReference(line, facts, RecordText(GetParam().record), exchange);
    // Reached only when nothing was thrown. FAIL records the failure and returns from the test.
    FAIL() << "no ConversionError";
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().line);
  }
}

// The run's own call gives the same reason as a value, throwing nothing and laying out nothing.
TEST_P(BuildQsoLineErrorTest, TheRunIsGivenTheReasonAsAValue) {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  options.Contest = FindContest("IARU-HF");
  QsoLineMaker maker(options);
  MemorySink sink;
  LineWriter lines(sink);
  QsoFacts facts;
  ExchangeState exchange;
  RecordFault fault;
  const RecordText record(GetParam().record);
  // The returned line is empty on a refusal, and the reason stands in `fault` alone.
  EXPECT_EQ(maker.BuildQsoLine(lines, facts, record, exchange, fault), "");
  EXPECT_EQ(fault.Text(), GetParam().line);
  // Committed before the sink is read, so that anything a refused record had left in the writer
  // would turn up in the committed text. The sink must then hold an empty text, which differs from
  // holding no text at all.
  lines.Commit();
  EXPECT_EQ(sink.Committed(), std::optional<std::string>(""));
}

// A tag that is present but broken is told apart from one that is absent: "malformed" against
// "missing". This holds for fields a line can do without too, so a bad RST_RCVD or STX refuses the
// record although a missing one would not. The length 2147483648 is one more than a signed 32-bit
// integer can hold. When several columns fail, the first in line order is named: without MODE and
// QSO_DATE the reason is MODE.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildQsoLineErrorTest,
    ::testing::Values(
        LineCase{"NoFreqNoBand", "<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>",
                 "FREQ and BAND are both missing."},
        LineCase{"EmptyFreqEmptyBand",
                 "<FREQ:0><BAND:0><CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>",
                 "FREQ and BAND are both missing."},
        LineCase{"NoMode", "<FREQ:6>14.025<CALL:5>G4ABC<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>", "MODE is missing."},
        LineCase{"NoDate", "<FREQ:6>14.025<CALL:5>G4ABC<MODE:2>CW<TIME_ON:4>0905<EOR>", "QSO_DATE is missing."},
        LineCase{"NoTimeOnNorTimeOff", "<FREQ:6>14.025<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<EOR>",
                 "TIME_ON is missing."},
        LineCase{"NoCall", "<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>", "CALL is missing."},
        LineCase{"BadFreqLength", "<FREQ:X>14.025<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>",
                 "The FREQ tag is malformed."},
        LineCase{"BadTimeOffLength", "<FREQ:6>14.025<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_OFF:>0905<EOR>",
                 "The TIME_OFF tag is malformed."},
        LineCase{"UnclosedDateTag", "<FREQ:6>14.025<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8 20230415<EOR>",
                 "The QSO_DATE tag is malformed."},
        LineCase{"BadReportLength",
                 "<FREQ:6>14.025<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<RST_RCVD:A>59<EOR>",
                 "The RST_RCVD tag is malformed."},
        LineCase{"ModeBeforeMissingDate", "<FREQ:6>14.025<CALL:5>G4ABC<TIME_ON:4>0905<EOR>", "MODE is missing."},
        LineCase{"LengthBeyond32Bits",
                 "<FREQ:6>14.025<CALL:5>G4ABC<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<STX:2147483648>1<EOR>",
                 "The STX tag is malformed."},
        LineCase{"NoFields", "<EOR>", "FREQ and BAND are both missing."}),
    [](const auto& info) { return info.param.name; });

// Building has a side effect even when it fails. The sent group comes before the other station's
// call in the line, so the fixed text 7 has already been used and raised to 8 when the missing
// CALL is found. A caller that leaves such a record out must restore the ExchangeState itself if
// the number is not to be skipped.
TEST(BuildQsoLineTest, TheSentGroupIsMadeBeforeAMissingCallIsFound) {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  options.Contest = FindContest("IARU-HF");
  options.SentGroupSource = SentSource::Fixed;
  options.AutoIncrease = true;
  ExchangeState exchange;
  exchange.sentText = "7";
  EXPECT_THROW(LineOf("<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>", options, exchange),
               ConversionError);
  EXPECT_EQ(exchange.sentText, "8");
}

TEST(BuildQsoLineTest, ACallTagNeverClosedIsMalformed) {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  ExchangeState exchange;
  try {
    // The tag has no closing bracket of its own: the next one in the text belongs to <EOR>. The
    // record must be refused for a malformed CALL, not for a missing one.
    LineOf("<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<CALL:5G4ABC<EOR>", options, exchange);
    // Records the failure if no exception came; otherwise the test would pass without having
    // checked a message.
    ADD_FAILURE();
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "The CALL tag is malformed.");
  }
}

// Records of every kind a log holds, most of them of the usual one, for every contest's line: each
// line the run makes (in one go where it can) is the reference's, laid out column by column, with
// the same facts and the same groups remembered.
TEST(QsoLineMakerTest, TheRunsLinesAreTheColumnByColumnReferences) {
  // The fixed seed makes a run repeatable with one build. Another compiler or standard library may
  // still draw other records, since the operands of + may be evaluated in either order and
  // std::shuffle uses the generator in its own way. The assertions therefore print the record
  // itself.
  std::mt19937 random(23);
  // Gives 0 to `most` characters, both ends included, so empty values occur as well. Characters
  // are drawn byte by byte, which can tear apart the two bytes of a UTF-8 character in the
  // alphabet used for calls.
  const auto text = [&](std::size_t most, std::string_view alphabet) {
    std::string made(random() % (most + 1), ' ');
    for (char& c : made) c = alphabet[random() % alphabet.size()];
    return made;
  };
  // Gives between `fewest` and `most` digits, both included. The two may be equal, as for the
  // month and day, since the remainder is then taken by 1.
  const auto digits = [&](std::size_t fewest, std::size_t most) {
    std::string made(fewest + random() % (most - fewest + 1), '0');
    for (char& c : made) c = static_cast<char>('0' + random() % 10);
    return made;
  };
  // Calls of 3 to 15 characters, blanks around some of them.
  const auto call = [&] {
    // 3 + 0..12 gives the 3 to 15 characters. Lengths 14 and 15 are wider than the call column of
    // 13, so the overflow is exercised too.
    std::string made(3 + random() % 13, 'A');
    for (char& c : made) c = "AZ09/"[random() % 5];
    return random() % 10 == 0 ? " " + made + " " : made;
  };
  const auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[random() % choices.size()]);
  };
  const auto field = [&](std::string_view name, const std::string& value) {
    // The two draws come one after the other: about one field in 25 is left out, and of the rest
    // one in 60 gets the letter x as its length. Otherwise the length is counted from the value,
    // so that odd characters or blanks inside it do not break the record.
    if (random() % 25 == 0) return std::string();                                  // left out
    if (random() % 60 == 0) return "<" + std::string(name) + ":x>" + value;        // malformed
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + value;
  };
  // A value of a part: usually a word that fits, now and then empty, blank, long or of several words.
  const auto part = [&](std::string_view name, std::size_t usual) {
    // Four of the twelve outcomes are the odd forms and the other eight the usual word, which may
    // itself be empty because text() can give no characters.
    switch (random() % 12) {
      case 0: return field(name, "");
      case 1: return field(name, "  ");
      case 2: return field(name, text(20, "AB1 "));
      case 3: return field(name, " " + text(usual, "XYZ9") + " ");
      default: return field(name, text(usual, "ABCDEFGHJK0123456789-"));
    }
  };
  std::vector<const ContestEntry*> contests = Contests();
  contests.push_back(nullptr);  // no contest: the line of the other contests
  for (const ContestEntry* contest : contests) {
    // The second call has 16 characters, so the station's own column overflows and every column
    // after it moves.
    for (const char* callUsed : {"K1XYZ", "VERYLONGCALLSIGN"}) {
      for (const SerialWidth width : {SerialWidth::One, SerialWidth::Three}) {
        ConversionOptions options;
        options.CallUsed = callUsed;
        options.Contest = contest;
        options.SerialFormat = width;
        if (width == SerialWidth::Three) {  // a multi-transmitter entry, for the lines that have the column
          options.CategoryOperator = "MULTI-OP";
          options.CategoryTransmitter = "TWO";
          options.TransmitterField = "RUN";
        }
        // One maker serves all 300 rounds and both ways of building, so anything it keeps between
        // lines is put to the test as well.
        QsoLineMaker maker(options);
        // Each way moves its own remembered groups forward. With a shared one the second build
        // would start from what the first had just stored.
        ExchangeState wideExchange, plainExchange;
        QsoFacts wideFacts, plainFacts;  // kept from line to line, as a run keeps them
        for (int round = 0; round < 300; ++round) {
          // Both start again together in rounds 0, 7, 14 and so on, so that short histories are
          // met many times and not just at the start.
          if (round % 7 == 0) wideExchange = plainExchange = ExchangeState{};  // lists not yet full
          const std::string freq = random() % 3 != 0 ? "14.0" + text(5, "0123456789")
                                                     : pick({"144.300", "14,025", " 14.025", "7.025", "7.0", "21.2",
                                                             "14.0250001", "x", "", "1.8", "3.5", "0.1357", "7,1",
                                                             "14.5", "2.019"});
          // Now and then a frequency of another form in its own band.
          static constexpr std::pair<const char*, const char*> kInBand[] = {
              {"7,1", "40M"},    {"0.1357", "2190M"}, {"1.8", "160M"},
              {"3.5", "80m"},    {"14,025", "20M"},   {"7.025", "40M"}};
          // Frequency and band are drawn as one pair so that they agree. In the other three rounds
          // out of four BAND is drawn apart from FREQ and may contradict it, such as 144.300 with
          // 20M.
          const auto [otherFreq, otherBand] = kInBand[random() % std::size(kInBand)];
          const bool inBand = random() % 4 == 0;
          std::string record =
              field("FREQ", inBand ? std::string(otherFreq) : freq) +
              field("BAND", inBand ? std::string(otherBand) : pick({"20M", "20M", "20M", "20m", " 20M", "40M", "2M"})) +
              field("MODE", pick({"CW", "SSB", "FT8", "RTTY", "AM", "", "PSK31"})) +
              field("QSO_DATE", "2023" + (random() % 6 != 0 ? digits(4, 4) : text(5, "0123456789/"))) +
              field("TIME_ON", random() % 4 != 0 ? digits(4, 6) : text(7, "0123456789:")) +
              (random() % 10 == 0 ? field("TIME_OFF", text(6, "0123456789")) : std::string()) +
              field("CALL", random() % 8 == 0    ? text(16, "AZ09/ \x01\xC3\x98")
                            : random() % 30 == 0 ? pick({"", "  "})
                                                 : call()) +
              field("RST_SENT", random() % 10 == 0 ? pick({"", " ", " 59"}) : text(4, "59")) +
              field("RST_RCVD", random() % 10 == 0 ? pick({"", "\t", "5 9"}) : text(4, "59")) +
              field("STX", random() % 8 == 0 ? text(12, "0123456789 A") : digits(1, 4)) +
              field("SRX", random() % 8 == 0   ? text(12, "0123456789 B\t")
                           : random() % 8 == 0 ? text(10, "59 ")
                                               : digits(1, 10));
          // The fields of the other lines' parts, in any order.
          std::vector<std::string> parts = {
              part("PRECEDENCE", 1), part("CHECK", 2), part("ARRL_SECT", 3), part("STATE", 2), part("VE_PROV", 2),
              part("NAME", 8),       part("CLASS", 3), part("GRIDSQUARE", 6), part("MY_GRIDSQUARE", 6),
              part("IOTA", 6),       part("MY_IOTA", 6), part("SRX_STRING", 5), part("APP_N1MM_EXCHANGE1", 2),
              field("RUN", pick({"0", "1", "1", "0", "2", "", " 1 "}))};
          // Shuffled so that neither way can lean on the order in which these fields stand in the
          // record.
          std::shuffle(parts.begin(), parts.end(), random);
          for (const std::string& more : parts) record += more;
          record += "<EOR>";
          // Both ways get the same walked record, so a difference between them does not come from
          // reading the text twice.
          const RecordText walked(record);
          std::string wide, plain;
          std::vector<ColumnSpan> wideColumns, plainColumns;
          bool wideFailed = false, plainFailed = false;
          try {
            wide = RunLineOf(maker, wideFacts, walked, wideExchange);
            // Copied at once, because the reference below is built with the same maker and its
            // columns are read from there too.
            wideColumns.assign(maker.Columns().begin(), maker.Columns().end());
          } catch (const ConversionError&) {
            // Only the fact of the refusal is kept. Its wording is the matter of
            // BuildQsoLineErrorTest.
            wideFailed = true;
          }
          try {
            maker.BuildReference(plain, plainFacts, walked, plainExchange);
            plainColumns.assign(maker.Columns().begin(), maker.Columns().end());
          } catch (const ConversionError&) {
            plainFailed = true;
          }
          const std::string name = contest != nullptr ? contest->name : "no contest";
          // Asserted before anything else, since line, columns and facts mean nothing for a
          // refused record. ASSERT ends the test at the first difference, as the remembered groups
          // could differ in all the rounds after it.
          ASSERT_EQ(wideFailed, plainFailed) << name << ": " << record;
          if (wideFailed) {
            // As a run does with a record left out: the groups as they were.
            wideExchange = plainExchange;
            continue;
          }
          ASSERT_EQ(wide, plain) << name << ": " << record;
          ASSERT_EQ(wideColumns, plainColumns) << name << ": " << record;
          // The facts are not cleared between rounds, even after a refused record, so a value that
          // only one way leaves standing from an earlier record would show here.
          ASSERT_EQ(wideFacts, plainFacts) << name << ": " << record;
          ASSERT_EQ(wideExchange.sent, plainExchange.sent) << name << ": " << record;
          ASSERT_EQ(wideExchange.received, plainExchange.received) << name << ": " << record;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarvelo
