// The mode table's rules: the Cabrillo mode of an ADIF mode (the fast path against the table's
// reference), the report of a QSO without one, and what each CATEGORY-MODE allows.
#include "cabrillo/Modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

// Every text of the table, texts of its letters of two and three characters, and longer modes.
std::vector<std::string> ModesToTry() {
  // A set, because the loops below make many texts more than once. The texts listed here include
  // longer names that contain a row's text, such as BPSK63 and FELDHELL.
  std::set<std::string> modes = {"", "X", "FT8", "FT4", "JT65", "PSK31", "BPSK63", "FELDHELL", "OLIVIA", "C4FM", "RTTYM"};
  std::string letters;
  for (const AdifMode& row : kAdifModes) {
    const std::string text(row.adif);
    modes.insert(text);
    // The row's text with something after it and, in the next line, before it, to try rows that
    // match only part of a mode as well as those that need the whole of it.
    modes.insert(text + "63");
    modes.insert(std::string(1, 'Q').append(text));
    for (const char c : row.adif) {
      if (letters.find(c) == std::string::npos) letters += c;
    }
  }
  letters += "8";
  for (const char a : letters) {
    for (const char b : letters) {
      // The braces make a string of these characters; parentheses would be read as a count and a
      // character.
      modes.insert(std::string{a, b});
      for (const char c : letters) modes.insert(std::string{a, b, c});
    }
  }
  return {modes.begin(), modes.end()};
}

// MapModeReference is the plain reading of the table and MapMode the fast one, so a change to
// either, or to a row, must keep them equal for both mappings.
TEST(MapModeTest, TheFastPathGivesWhatTheTableGives) {
  const std::vector<std::string> modes = ModesToTry();
  // Guards against a list that has shrunk, with which the comparison below would pass while trying
  // hardly anything.
  ASSERT_GT(modes.size(), 1000u);
  for (const ModeMapping mapping : {ModeMapping::AllAsRtty, ModeMapping::Distinct}) {
    for (const std::string& mode : modes) {
      EXPECT_EQ(MapMode(mode, mapping), MapModeReference(mode, mapping)) << '"' << mode << '"';
    }
  }
}

struct ModeCase {
  std::string mode;
  // The code expected with ModeMapping::AllAsRtty; the next field is the one expected with
  // ModeMapping::Distinct.
  std::string rtty;
  std::string distinct;
};

class MapModeCaseTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(MapModeCaseTest, GivesACabrilloMode) {
  EXPECT_EQ(MapMode(GetParam().mode, ModeMapping::AllAsRtty), GetParam().rtty) << GetParam().mode;
  EXPECT_EQ(MapMode(GetParam().mode, ModeMapping::Distinct), GetParam().distinct) << GetParam().mode;
}

// The two mappings differ only for the PSK and HELL modes, which are RY in one and PS or HE in the
// other. PSKHELL contains both texts and goes to PS. RTTYM is not taken for RTTY and becomes DG,
// like other modes without a row, while an empty mode stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapModeCaseTest,
    ::testing::Values(ModeCase{"SSB", "PH", "PH"}, ModeCase{"SSTV", "PH", "PH"}, ModeCase{"RTTY", "RY", "RY"},
                      ModeCase{"PSK31", "RY", "PS"}, ModeCase{"BPSK63", "RY", "PS"}, ModeCase{"HELL", "RY", "HE"},
                      ModeCase{"FELDHELL", "RY", "HE"}, ModeCase{"FT8", "DG", "DG"}, ModeCase{"CW", "CW", "CW"},
                      ModeCase{"FM", "FM", "FM"}, ModeCase{"USB", "PH", "PH"}, ModeCase{"LSB", "PH", "PH"},
                      ModeCase{"AM", "PH", "PH"}, ModeCase{"DIGITALVOICE", "PH", "PH"}, ModeCase{"", "", ""},
                      ModeCase{"FT4", "DG", "DG"}, ModeCase{"MFSK", "DG", "DG"}, ModeCase{"JT65", "DG", "DG"},
                      ModeCase{"RTTYM", "DG", "DG"}, ModeCase{"PSK", "RY", "PS"}, ModeCase{"C4", "DG", "DG"},
                      ModeCase{"JT9", "DG", "DG"}, ModeCase{"X", "DG", "DG"}, ModeCase{"FT8CALL", "DG", "DG"},
                      ModeCase{"PSKHELL", "RY", "PS"}));

// What CATEGORY-MODE allows, and the report a QSO without one gets, by the mode written.
struct CategoryCase {
  std::string category;
  std::vector<std::string> allowed;  // empty: any mode
};

class AllowedModesTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(AllowedModesTest, AllowsTheCategorysModes) {
  const AllowedModes allowed(GetParam().category);
  EXPECT_EQ(allowed.Any(), GetParam().allowed.empty()) << GetParam().category;
  // Codes that no category lists. "C" and "CWX" are there to catch a comparison that looks at only
  // part of "CW".
  std::vector<std::string> codes = {"", "XX", "C", "CWX"};
  for (const CabrilloMode& mode : kCabrilloModes) codes.emplace_back(mode.code);
  for (const std::string& code : codes) {
    // For a category that allows any mode the list is empty, so Allows is expected to be false for
    // every code. Code that uses it must therefore ask Any() first.
    const bool listed =
        std::find(GetParam().allowed.begin(), GetParam().allowed.end(), code) != GetParam().allowed.end();
    EXPECT_EQ(allowed.Allows(code), listed) << GetParam().category << " " << code;
  }
}

// FM also takes PH, but SSB does not take FM. PSK31, SSTV and the empty category set no limit,
// just like MIXED.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowedModesTest,
    ::testing::Values(CategoryCase{"CW", {"CW"}}, CategoryCase{"SSB", {"PH"}}, CategoryCase{"FM", {"FM", "PH"}},
                      CategoryCase{"RTTY", {"RY"}}, CategoryCase{"DIGI", {"DG", "RY", "PS", "HE"}},
                      CategoryCase{"DIGITAL", {"DG", "RY", "PS", "HE"}}, CategoryCase{"MIXED", {}},
                      CategoryCase{"PSK31", {}}, CategoryCase{"SSTV", {}}, CategoryCase{"", {}}));

// Only the voice codes PH and FM get the two-digit report; an empty code gets 599 like the rest.
TEST(DefaultReportTest, IsOfTheModeWritten) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CW", "599"}, {"PH", "59"}, {"FM", "59"}, {"RY", "599"}, {"DG", "599"}, {"PS", "599"}, {"HE", "599"}, {"", "599"}};
  for (const auto& [code, report] : cases) EXPECT_EQ(DefaultReport(code), report) << code;
}

TEST(DistinctModesLabelTest, NamesTheModesToldApart) { EXPECT_EQ(DistinctModesLabel(), "RTTY-RY, PSK31-PS, HELL-HE"); }

// Every category a mode row names is one of the CATEGORY-MODE list.
TEST(CabrilloModesTest, NameOnlyListedCategories) {
  for (const CabrilloMode& mode : kCabrilloModes) {
    for (const std::string_view category : mode.categories) {
      // An empty entry names no category, so there is nothing to look up.
      if (category.empty()) continue;
      EXPECT_NE(std::find(kModeCategories.begin(), kModeCategories.end(), category), kModeCategories.end())
          << mode.code << ": " << category;
    }
  }
}

}  // namespace
}  // namespace tarvelo
