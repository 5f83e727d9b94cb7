/*
 * Checks the Cabrillo header by writing it into memory and comparing the text, and checks the
 * lists its values come from. WithCall makes options with a call and a contest, a test changes the
 * fields it is about, and Header runs them through WriteCabrilloHeader and returns what was
 * committed. Some tests compare the entire header, which fixes the order of the lines; others look
 * for one line in it. The tests of contests, categories and locations walk the program's own
 * lists, so a new entry is covered without a new case.
 */
#include "cabrillo/CabrilloHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <span>

#include "MemoryRun.h"
#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

// The header as written.
std::string Header(const ConversionOptions& options) {
  MemorySink sink;
  LineWriter out(sink);
  WriteCabrilloHeader(options, out);
  // The commit has to come before the text is read, as the result of Committed() is dereferenced
  // without a check.
  out.Commit();
  return *sink.Committed();
}

ConversionOptions WithCall(std::string_view contest = "IARU-HF") {
  ConversionOptions options;
  options.CallUsed = "K1XYZ";
  // The name must be one in the contest list, in any case of letters, because FindContest returns
  // null for others.
  options.Contest = FindContest(contest);
  return options;
}

// Club, name, address and operators are empty here and still get their lines, while time, overlay,
// grid locator, e-mail and soapbox are left out until they have a value.
TEST(CabrilloHeaderTest, StartStateGivesSixteenLines) {
  EXPECT_EQ(Header(WithCall()),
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
            "OPERATORS: \r\n" +
                test::WithVersion("CREATED-BY: TARVELO V.{version}\r\n"));
}

TEST(CabrilloHeaderTest, EveryFieldInItsPlace) {
  ConversionOptions options = WithCall("PACCdigi");
  // An empty station category keeps its line with nothing after the tag, unlike an empty time or
  // overlay.
  options.CategoryStation = "";
  options.CategoryTime = "6-HOURS";
  options.CategoryOverlay = "ROOKIE";
  options.LocationCode = "NL";
  options.ClaimedScore = "12345";
  options.Club = "YANKEE CLUB";
  options.OperatorName = "JOHN DOE";
  options.Address1 = "1 MAIN ST";
  // Only the first and third address fields are filled, and two ADDRESS lines follow each other
  // with no blank one for the gap.
  options.Address3 = "USA";
  options.Operators = "K1XYZ W1AB";
  options.Email = "John.Doe@Example.org";
  // An empty entry between others still gets its own SOAPBOX line. Only ASCII letters are raised,
  // so "és jó" becomes "éS Jó", while the e-mail address keeps its case.
  options.Soapbox = {"great fun", "", "73 és jó"};
  EXPECT_EQ(Header(options),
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
            + test::WithVersion("CREATED-BY: TARVELO V.{version}\r\n") +
            "EMAIL: John.Doe@Example.org\r\n"
            "SOAPBOX: GREAT FUN\r\n"
            "SOAPBOX: \r\n"
            "SOAPBOX: 73 éS Jó\r\n");
}

struct ContestNameCase {
  std::string answer;
  std::string contestLine;
};

class OtherContestTest : public ::testing::TestWithParam<ContestNameCase> {};

TEST_P(OtherContestTest, WritesTheNameTheAnswerGives) {
  ConversionOptions options = WithCall("all other contests");
  options.ContestName = ContestNameFromAnswer(GetParam().answer);
  const std::string header = Header(options);
  // The cut keeps the line end, so the \r\n is compared too. Without a newline, npos + 1 wraps to
  // 0 and the empty text fails the comparison.
  EXPECT_EQ(header.substr(0, header.find('\n') + 1), GetParam().contestLine);
}

// The blanks and the \r at the ends go, the letters are raised, and the tab inside becomes a
// question mark.
INSTANTIATE_TEST_SUITE_P(Cases, OtherContestTest,
                         ::testing::Values(ContestNameCase{"  my test\tcontest \r", "CONTEST: MY TEST?CONTEST\r\n"},
                                           ContestNameCase{"NA-SPRINT", "CONTEST: NA-SPRINT\r\n"}));

TEST(ContestNameFromAnswerTest, ABlankAnswerGivesNoName) {
  EXPECT_EQ(ContestNameFromAnswer(""), "");
  EXPECT_EQ(ContestNameFromAnswer("  \t "), "");
}

TEST(ContestListTest, EveryContestIsFoundByItsNameInAnyCaseAndOnlyTheLastAsksForOne) {
  for (const ContestEntry* entry : Contests()) {
    std::string upper(entry->name);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Entries are compared by address, so two contests whose names differ only in case would fail
    // here.
    EXPECT_EQ(FindContest(upper), entry) << entry->name;
    EXPECT_EQ(entry->asksName, entry == Contests().back()) << entry->name;
  }
  EXPECT_EQ(&OtherContests(), Contests().back());
  EXPECT_EQ(FindContest("NO SUCH CONTEST"), nullptr);
  EXPECT_EQ(FindContest(""), nullptr);
}

// Every value of every category list, Cabrillo 3.0's newer ones among them, is written as the list
// spells it; an empty one leaves out its optional line.
TEST(CabrilloHeaderTest, EveryCategoryValueIsWritten) {
  struct List {
    std::span<const std::string_view> values;
    std::string tag;
    // A pointer to member lets one loop set a different option for each list.
    std::string ConversionOptions::*field;
  };
  const List lists[] = {{kOperatorCategories, "CATEGORY-OPERATOR", &ConversionOptions::CategoryOperator},
                        {kBandCategories, "CATEGORY-BAND", &ConversionOptions::CategoryBand},
                        {kModeCategories, "CATEGORY-MODE", &ConversionOptions::CategoryMode},
                        {kPowerCategories, "CATEGORY-POWER", &ConversionOptions::CategoryPower},
                        {kAssistedCategories, "CATEGORY-ASSISTED", &ConversionOptions::CategoryAssisted},
                        {kTransmitterCategories, "CATEGORY-TRANSMITTER", &ConversionOptions::CategoryTransmitter},
                        {kStationCategories, "CATEGORY-STATION", &ConversionOptions::CategoryStation},
                        {kTimeCategories, "CATEGORY-TIME", &ConversionOptions::CategoryTime},
                        {kOverlayCategories, "CATEGORY-OVERLAY", &ConversionOptions::CategoryOverlay}};
  for (const List& list : lists) {
    for (std::string_view value : list.values) {
      ConversionOptions options = WithCall();
      options.*list.field = std::string(value);
      const std::string header = Header(options);
      // Time and overlay are the two lists whose empty value drops the line; an empty value
      // elsewhere must still give the tag, a blank and the line end.
      if (value.empty() && (list.tag == "CATEGORY-TIME" || list.tag == "CATEGORY-OVERLAY")) {
        EXPECT_EQ(header.find(list.tag), std::string::npos);
      } else {
        // The \r\n in the searched text keeps a longer value that begins the same way from
        // passing.
        EXPECT_NE(header.find(list.tag + ": " + std::string(value) + "\r\n"), std::string::npos) << list.tag << " " << value;
      }
    }
  }
  // The values Cabrillo 3.0 added, after those of earlier versions.
  const auto has = [](std::span<const std::string_view> list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  };
  for (const char* band : {"4M", "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G", "LIGHT",
                           "VHF-3-BAND", "VHF-FM-ONLY"}) {
    EXPECT_TRUE(has(kBandCategories, band)) << band;
  }
  EXPECT_TRUE(has(kModeCategories, "DIGI") && has(kModeCategories, "FM"));
  for (const char* station : {"ROVER-LIMITED", "ROVER-UNLIMITED", "DISTRIBUTED", "EXPLORER"}) {
    EXPECT_TRUE(has(kStationCategories, station)) << station;
  }
  EXPECT_TRUE(has(kTimeCategories, "8-HOURS"));
  for (const char* overlay : {"CLASSIC", "YOUTH", "YL"}) EXPECT_TRUE(has(kOverlayCategories, overlay)) << overlay;
}

TEST(CabrilloHeaderTest, AGridLocatorIsWrittenForTheContestsThatWantOne) {
  for (const auto& [contest, written] : std::vector<std::pair<std::string, bool>>{
           {"ARRL-VHF-JUN", true}, {"STEW-PERRY", true}, {"CQ-VHF", true}, {"IARU-HF", false}}) {
    ConversionOptions options = WithCall(contest);
    options.GridLocator = "fn31pr";
    // The text runs from one line end to the next, so it also fixes the place right after LOCATION
    // and the raising of fn31pr to FN31PR.
    EXPECT_EQ(Header(options).find("\r\nLOCATION: DX\r\nGRID-LOCATOR: FN31PR\r\n") != std::string::npos, written) << contest;
    // Without a locator the line is missing even for the contests that want one.
    options.GridLocator.clear();
    EXPECT_EQ(Header(options).find("GRID-LOCATOR"), std::string::npos) << contest;
  }
}

TEST(CabrilloHeaderTest, EveryLocationEntryGivesItsCode) {
  for (std::string_view entry : kLocations) {
    ConversionOptions options = WithCall();
    options.LocationCode = std::string(LocationCodeOf(entry));
    const std::string header = Header(options);
    // The code is cut out here a second way, at the first blank, to have something to hold
    // LocationCodeOf against.
    const std::string code(entry.substr(0, entry.find(' ')));
    EXPECT_NE(header.find("\r\nLOCATION: " + code + "\r\n"), std::string::npos) << entry;
    EXPECT_GE(code.size(), 2u);
    // The code is filled with blanks to five columns. A two-letter code leaves three, so the first
    // non-blank after it is at 3, which is 5 - 2, and the dash stands at column 5 of the entry.
    EXPECT_EQ(entry.substr(code.size()).find_first_not_of(' '), 5 - code.size());
    EXPECT_EQ(entry.substr(5, 2), "- ");
  }
}

}  // namespace
}  // namespace tarvelo
