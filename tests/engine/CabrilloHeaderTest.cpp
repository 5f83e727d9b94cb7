#include "CabrilloHeader.h"

#include <gtest/gtest.h>

#include "Choices.h"
#include "RecordingHost.h"
#include "TestFiles.h"

namespace tarvelo {
namespace {

using test::ReadBytes;
using test::RecordingHost;
using test::TempDir;

// The header as written, or "(no name)" when the contest's name was not given.
std::string Header(const ConversionOptions& options, RecordingHost& host) {
  const std::optional<std::string> contest = ContestNameFor(options, host);
  if (!contest) return "(no name)";
  TempDir dir;
  const std::string path = (dir.path() / "out.log").string();
  LineWriter out(path);
  WriteCabrilloHeader(options, *contest, out);
  out.Commit();
  return ReadBytes(path);
}

ConversionOptions WithCall(int contest = 15) {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  options.ContestIndex = contest;
  options.ContestName = std::string(kContests[static_cast<std::size_t>(contest)]);
  return options;
}

TEST(CabrilloHeaderTest, StartStateGivesSixteenLines) {
  RecordingHost host;
  EXPECT_EQ(Header(WithCall(), host),
            "CONTEST: IARU-HF\r\n"
            "CALLSIGN: K1XYZ\r\n"
            "CATEGORY-OPERATOR: SINGLE-OP\r\n"
            "CATEGORY-BAND: ALL\r\n"
            "CATEGORY-MODE: CW\r\n"
            "CATEGORY-POWER: LOW\r\n"
            "CATEGORY-TRANSMITTER: ONE\r\n"
            "CATEGORY-STATION: FIXED\r\n"
            "CATEGORY-ASSISTED: ASSISTED\r\n"
            "LOCATION: DX\r\n"
            "CLAIMED-SCORE: 0\r\n"
            "CLUB: \r\n"
            "NAME: \r\n"
            "ADDRESS: \r\n"
            "OPERATORS: \r\n"
            "CREATED-BY: TARVELO V.3.12\r\n");
  EXPECT_TRUE(host.calls.empty());
}

TEST(CabrilloHeaderTest, EveryFieldInItsPlace) {
  ConversionOptions options = WithCall(kContestPaccDigi);
  options.CategoryStation = "";
  options.CategoryTime = "6-HOURS";
  options.CategoryOverlay = "ROOKIE";
  options.Location = "NL   - Newfoundland/Labrador (Canada)";
  options.ClaimedScore = "12345";
  options.Club = "YANKEE CLUB";
  options.OperatorName = "JOHN DOE";
  options.Address1 = "1 MAIN ST";
  options.Address3 = "USA";
  options.Operators = "K1XYZ W1AB";
  options.Email = "John.Doe@Example.org";
  options.Soapbox = {"great fun", "", "73 és jó"};
  RecordingHost host;
  EXPECT_EQ(Header(options, host),
            "CONTEST: PACCdigi\r\n"
            "CALLSIGN: K1XYZ\r\n"
            "CATEGORY-OPERATOR: SINGLE-OP\r\n"
            "CATEGORY-BAND: ALL\r\n"
            "CATEGORY-MODE: CW\r\n"
            "CATEGORY-POWER: LOW\r\n"
            "CATEGORY-TRANSMITTER: ONE\r\n"
            "CATEGORY-STATION: \r\n"
            "CATEGORY-TIME: 6-HOURS\r\n"
            "CATEGORY-OVERLAY: ROOKIE\r\n"
            "CATEGORY-ASSISTED: ASSISTED\r\n"
            "LOCATION: NL\r\n"
            "CLAIMED-SCORE: 12345\r\n"
            "CLUB: YANKEE CLUB\r\n"
            "NAME: JOHN DOE\r\n"
            "ADDRESS: 1 MAIN ST\r\n"
            "ADDRESS: USA\r\n"
            "OPERATORS: K1XYZ W1AB\r\n"
            "CREATED-BY: TARVELO V.3.12\r\n"
            "EMAIL: John.Doe@Example.org\r\n"
            "SOAPBOX: GREAT FUN\r\n"
            "SOAPBOX: \r\n"
            "SOAPBOX: 73 éS Jó\r\n");
}

struct AnswerCase {
  std::vector<std::string> answers;  // none: the question is cancelled
  std::string contestLine;           // empty: no header written
};

class OtherContestTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(OtherContestTest, AsksForTheName) {
  RecordingHost host;
  host.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
  const std::string header = Header(WithCall(kContestOther), host);
  EXPECT_EQ(host.calls, std::vector<std::string>{"AskText TARVELO / Insert Contest's Name"});
  if (GetParam().contestLine.empty()) {
    EXPECT_EQ(header, "(no name)");
  } else {
    EXPECT_EQ(header.substr(0, header.find('\n') + 1), GetParam().contestLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherContestTest,
                         ::testing::Values(AnswerCase{{"  my test\tcontest \r"}, "CONTEST: MY TEST\tCONTEST\r\n"},
                                           AnswerCase{{"NA-SPRINT"}, "CONTEST: NA-SPRINT\r\n"},
                                           AnswerCase{{}, ""}, AnswerCase{{""}, ""}, AnswerCase{{"  \t "}, ""}));

TEST(CabrilloHeaderTest, EveryLocationEntryGivesItsCode) {
  for (std::string_view entry : kLocations) {
    ConversionOptions options = WithCall();
    options.Location = std::string(entry);
    RecordingHost host;
    const std::string header = Header(options, host);
    const std::string code(entry.substr(0, entry.find(' ')));
    EXPECT_NE(header.find("\r\nLOCATION: " + code + "\r\n"), std::string::npos) << entry;
    EXPECT_GE(code.size(), 2u);
    EXPECT_EQ(entry.substr(code.size()).find_first_not_of(' '), 5 - code.size());
    EXPECT_EQ(entry.substr(5, 2), "- ");
  }
}

}  // namespace
}  // namespace tarvelo
