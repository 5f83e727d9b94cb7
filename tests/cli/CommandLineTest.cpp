#include "CommandLine.h"

#include "tarvelo/Choices.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvelo::cli {
namespace {

using Field = std::function<std::string(const ConversionOptions&)>;

struct MappingCase {
  std::string name;
  std::vector<std::string> args;
  Field field;
  std::string value;
};

class CommandLineMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CommandLineMappingTest, FillsTheOptionAsTheWindowWould) {
  const Command command = ParseCommandLine(GetParam().args);
  EXPECT_EQ(GetParam().field(command.options), GetParam().value);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "|";
  return text;
}

std::string Sent(const ConversionOptions& o) {
  const char* source[] = {"stx", "fixed", "field"};
  return std::string(source[static_cast<int>(o.SentGroupSource)]) + " text=" + o.SentGroupText +
         " auto=" + (o.AutoIncrease ? "on" : "off") + " field=" + o.SentGroupField;
}

std::string Received(const ConversionOptions& o) {
  return std::string(o.ReceivedGroupSource == ReceivedSource::Default ? "srx" : "field") +
         " field=" + o.ReceivedGroupField + " second=" + (o.SecondFieldEnabled ? "on:" : "off:") +
         o.SecondReceivedField + " state=" + (o.StateAsSrx ? "on" : "off");
}

std::string Contest(const ConversionOptions& o) {
  return std::string(o.Contest != nullptr ? o.Contest->name : "(none)") + " band=" + o.CategoryBand +
         " mode=" + o.CategoryMode;
}

const Field kCall = [](const ConversionOptions& o) { return o.CallUsed; };
const Field kSent = Sent;
const Field kReceived = Received;
const Field kContest = Contest;

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineMappingTest,
    ::testing::Values(
        MappingCase{"CallInCapitals", {"-c", "dl1ab/p"}, kCall, "DL1AB/P"},
        MappingCase{"FileAndOutputAsGiven", {"Dir/Log.ADI", "-o", "Out/X\tY.Log"},
                    [](const auto& o) { return o.SourceFile + " " + o.OutputFile; }, "Dir/Log.ADI Out/X\tY.Log"},
        // Never a Windows-style option ("/q"), on any system.
        MappingCase{"SlashedNamesAreFiles", {"/q", "-o", "/o"},
                    [](const auto& o) { return o.SourceFile + " " + o.OutputFile; }, "/q /o"},
        MappingCase{"ContestSpelledAsTheList", {"-t", "paccDIGI"}, kContest, "PACCdigi band=ALL mode=DIGITAL"},
        MappingCase{"ContestWithBlank", {"--contest", "spdx contest"}, kContest, "SPDX CONTEST band=ALL mode=CW"},
        MappingCase{"PresetBand", {"-t", "ARRL-10"}, kContest, "ARRL-10 band=10M mode=CW"},
        MappingCase{"PresetBandAndMode", {"-t", "cq-160-ssb"}, kContest, "CQ-160-SSB band=160M mode=SSB"},
        MappingCase{"PresetMode", {"-t", "ARRL-RTTY"}, kContest, "ARRL-RTTY band=ALL mode=RTTY"},
        MappingCase{"WpxBandAll", {"-t", "CQ-WPX-SSB", "--band", "20m"}, kContest,
                    "CQ-WPX-SSB band=20M mode=SSB"},
        MappingCase{"OptionsOverridePresets", {"-t", "ARRL-10", "--band", "15M", "--mode", "mixed"}, kContest,
                    "ARRL-10 band=15M mode=MIXED"},
        MappingCase{"OtherContest", {"-t", "My Sprint"}, kContest, "all other contests band=ALL mode=CW"},
        MappingCase{"PaccDigiFields", {"-t", "PACCdigi"}, kSent, "field text= auto=off field=MY_GRIDSQUARE"},
        MappingCase{"PaccDigiReceived", {"-t", "PACCdigi"}, kReceived,
                    "field field=GRIDSQUARE second=off: state=off"},
        MappingCase{"PaccDigiSentOverridden", {"-t", "PACCdigi", "--sent", "stx"}, kSent,
                    "stx text= auto=off field=MY_GRIDSQUARE"},
        MappingCase{"PaccDigiFixedText", {"-t", "PACCdigi", "--sent-text", "jo90"}, kSent,
                    "fixed text=JO90 auto=off field=MY_GRIDSQUARE"},
        MappingCase{"RttySecondField", {"-t", "CQ-WW-RTTY", "--received-field", "srx", "--second-field", "state"},
                    kReceived, "field field=SRX second=on:STATE state=off"},
        MappingCase{"PeriodAndContestId",
                    {"--from", "2023-04-15 00:00", "--to", "2023-04-16 23:59", "--contest-id", "cq-ww-cw"},
                    [](const auto& o) { return o.PeriodFrom + "|" + o.PeriodTo + "|" + o.OnlyContestId; },
                    "2023-04-15 00:00|2023-04-16 23:59|CQ-WW-CW"},
        MappingCase{"DefaultExchange", {}, kSent, "stx text= auto=off field="},
        MappingCase{"SentTextImpliesFixed", {"--sent-text", "15 dx"}, kSent, "fixed text=15 DX auto=off field="},
        MappingCase{"AutoIncreaseStartsAtOne", {"--auto-increase"}, kSent, "fixed text=1 auto=on field="},
        MappingCase{"AutoIncreaseFromText", {"--auto-increase", "--sent-text", "120"}, kSent,
                    "fixed text=120 auto=on field="},
        MappingCase{"AutoIncreaseEmptyText", {"--auto-increase", "--sent-text", ""}, kSent,
                    "fixed text= auto=on field="},
        MappingCase{"SentFieldImpliesField", {"--sent-field", "my_state"}, kSent, "field text= auto=off field=MY_STATE"},
        MappingCase{"ExplicitSentWins", {"--sent", "fixed", "--sent-text", "5", "--sent-field", "x"}, kSent,
                    "fixed text=5 auto=off field=X"},
        MappingCase{"ReceivedFieldImpliesField", {"--received-field", "qth"}, kReceived,
                    "field field=QTH second=off: state=off"},
        MappingCase{"ExplicitReceivedWins", {"--received", "srx", "--received-field", "qth", "--state-as-srx"},
                    kReceived, "srx field=QTH second=off: state=on"},
        MappingCase{"Digital", {"--digital", "distinct"},
                    [](const auto& o) { return std::to_string(static_cast<int>(o.DigitalModeMapping)); }, "1"},
        MappingCase{"SerialFormat", {"--serial-format", "3"},
                    [](const auto& o) { return std::to_string(static_cast<int>(o.SerialFormat)); }, "2"},
        MappingCase{"Header",
                    {"--claimed-score", "1234", "--club", "my club", "--name", "józsi", "--address", "a st",
                     "--address", "b", "--operators", "k1ab w1cd", "--email", "Joe@X.org"},
                    [](const auto& o) {
                      return o.ClaimedScore + "|" + o.Club + "|" + o.OperatorName + "|" + o.Address1 + "|" +
                             o.Address2 + "|" + o.Address3 + "|" + o.Operators + "|" + o.Email;
                    },
                    "1234|MY CLUB|J\xd3ZSI|A ST|B||K1AB W1CD|Joe@X.org"},
        MappingCase{"Soapbox", {"--soapbox", "Great fun", "--soapbox", "", "--soapbox", "73 és jó"},
                    [](const auto& o) { return Joined(o.Soapbox); }, "Great fun||73 \xe9s j\xf3|"},
        MappingCase{"Categories",
                    {"--operator", "multi-op", "--power", "qrp", "--transmitter", "", "--station", "", "--time",
                     "6-hours", "--overlay", "over-50", "--assisted", "non-assisted", "--location", "ema"},
                    [](const auto& o) {
                      return o.CategoryOperator + "|" + o.CategoryPower + "|" + o.CategoryTransmitter + "|" +
                             o.CategoryStation + "|" + o.CategoryTime + "|" + o.CategoryOverlay + "|" +
                             o.CategoryAssisted + "|" + o.LocationCode;
                    },
                    "MULTI-OP|QRP|||6-HOURS|OVER-50|NON-ASSISTED|EMA"},
        MappingCase{"CategoryDefaults", {},
                    [](const auto& o) {
                      return o.CategoryOperator + "|" + o.CategoryTransmitter + "|" + o.CategoryStation + "|" +
                             o.CategoryTime + "|" + o.CategoryAssisted + "|" + o.LocationCode + "|" + o.ClaimedScore;
                    },
                    "SINGLE-OP|ONE|FIXED||ASSISTED|DX|0"}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLineTest, TheOtherContestsNameAnswersTheQuestion) {
  EXPECT_EQ(ParseCommandLine({"-t", "  my sprint "}).contestAnswer, "  my sprint ");
  EXPECT_EQ(ParseCommandLine({"-t", "CQ-WW-CW"}).contestAnswer, "");
}

struct RefusalCase {
  std::string name;
  std::vector<std::string> args;
  std::string says;  // a part of the message
};

class CommandLineRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CommandLineRefusalTest, RefusesWithAUsageError) {
  try {
    ParseCommandLine(GetParam().args);
    FAIL() << "accepted";
  } catch (const UsageError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().says), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusalTest,
    ::testing::Values(
        RefusalCase{"UnknownOption", {"--colour", "red"}, "--colour"},
        RefusalCase{"NotInList", {"--power", "medium"}, "LOW, HIGH, QRP"},
        RefusalCase{"EmptyNotAllowed", {"--band", ""}, "ALL, 160M"},
        RefusalCase{"StationList", {"--station", "boat"}, "SCHOOL, ROVER-LIMITED"},
        RefusalCase{"UnknownLocation", {"--location", "XX"}, "XX"},
        RefusalCase{"BadSentSource", {"--sent", "serial"}, "serial"},
        RefusalCase{"BadSerialFormat", {"--serial-format", "4"}, "4"},
        RefusalCase{"FourAddresses", {"--address", "1", "--address", "2", "--address", "3", "--address", "4"}, "3"},
        RefusalCase{"SoapboxTooLong", {"--soapbox", std::string(127, 'a'), "--soapbox", std::string(128, 'b')}, "256"},
        RefusalCase{"ControlCharacter", {"--club", "a\tb"}, "--club"},
        RefusalCase{"ControlCharacterInCall", {"-c", "K1AB\r\nQSO: x"}, "--call"},
        RefusalCase{"SecondFieldElsewhere", {"-t", "CQ-WW-CW", "--second-field", "STATE"}, "CQ-WW-RTTY"},
        RefusalCase{"FixedAndField", {"--sent-text", "5", "--sent-field", "STX"}, "--sent"},
        RefusalCase{"AutoIncreaseAndField", {"--auto-increase", "--sent-field", "STX"}, "--sent"},
        RefusalCase{"TwoFiles", {"a.adi", "b.adi"}, "b.adi"}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLineTest, SoapboxOfExactly255CharactersIsAccepted) {
  EXPECT_EQ(ParseCommandLine({"--soapbox", std::string(127, 'a'), "--soapbox", std::string(127, 'b')})
                .options.Soapbox.size(),
            2u);
}

}  // namespace
}  // namespace tarvelo::cli
