// The band table's rules as the run reads them: the CATEGORY-BAND list, the bands each category
// allows, and the frequency column a FREQ from 100 MHz up in no band is given.
#include "cabrillo/Bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryRun.h"
#include "cabrillo/QsoLine.h"
#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

TEST(BandCategoriesTest, ListEveryBandsCategoryInTheBandsOrder) {
  const std::vector<std::string_view> expected = {
      "ALL",  "160M", "80M", "40M", "20M", "15M", "10M", "6M",   "4M",   "2M",    "222",        "432",        "902", "1.2G",
      "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"};
  EXPECT_EQ(std::vector<std::string_view>(kBandCategories.begin(), kBandCategories.end()), expected);
}

struct CategoryCase {
  std::string category;
  std::string freq;
  bool warned;  // "CATEGORY-BAND is …, but 1 QSO is on another band"
};

class CategoryBandTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryBandTest, WarnsOfAQsoOnABandTheCategoryDoesNotAllow) {
  ConversionOptions options = test::TestOptions();
  options.CategoryBand = GetParam().category;
  const std::string freq = "<FREQ:" + std::to_string(GetParam().freq.size()) + ">" + GetParam().freq;
  const test::MemoryRun run = test::ConvertInMemory(
      options, "<EOH><CALL:4>K1AB" + freq + "<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>");
  bool warned = false;
  for (const Warning& warning : run.result.warnings) warned = warned || warning.kind == WarningKind::OtherBands;
  EXPECT_EQ(warned, GetParam().warned) << GetParam().category << " " << GetParam().freq;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryBandTest,
    ::testing::Values(CategoryCase{"20M", "14.025", false}, CategoryCase{"20M", "7.025", true},
                      CategoryCase{"160M", "1.81", false}, CategoryCase{"4M", "70.2", false},
                      CategoryCase{"4M", "50.2", true}, CategoryCase{"222", "223.5", false},
                      CategoryCase{"432", "432.1", false}, CategoryCase{"432", "144.2", true},
                      CategoryCase{"1.2G", "1296.1", false}, CategoryCase{"1.2G", "2304.1", true},
                      CategoryCase{"241G", "241500", false}, CategoryCase{"VHF-3-BAND", "50.125", false},
                      CategoryCase{"VHF-3-BAND", "144.2", false}, CategoryCase{"VHF-3-BAND", "432.1", false},
                      CategoryCase{"VHF-3-BAND", "222.1", true}, CategoryCase{"ALL", "7.025", false},
                      CategoryCase{"LIGHT", "7.025", false}, CategoryCase{"VHF-FM-ONLY", "14.025", false},
                      CategoryCase{"20M", "15.01", true}));

struct ColumnCase {
  std::string freq;
  std::string column;
};

class GuessedColumnTest : public ::testing::TestWithParam<ColumnCase> {};

// A FREQ from 100 MHz up in no band is taken for the band its first digits tell, where one does.
TEST_P(GuessedColumnTest, TakesTheBandOfTheFirstDigits) {
  EXPECT_EQ(FrequencyFromFreq(GetParam().freq), GetParam().column) << GetParam().freq;
}

INSTANTIATE_TEST_SUITE_P(Cases, GuessedColumnTest,
                         ::testing::Values(ColumnCase{"1440.5", "  144"}, ColumnCase{"149.1", "  144"},
                                           ColumnCase{"4321", "  432"}, ColumnCase{"1230", " 1200"},
                                           ColumnCase{"129.6", " 1200"}, ColumnCase{"300", "300.000"},
                                           ColumnCase{"1500,5", "1500.5000"}));

}  // namespace
}  // namespace tarvelo
