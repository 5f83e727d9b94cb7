// The band table's rules as the run reads them: the bands' edges, the quick reading of FREQ against
// the general one, the CATEGORY-BAND list, the bands each category allows, and the frequency column
// a FREQ from 100 MHz up in no band is given.
#include "cabrillo/Bands.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MemoryRun.h"
#include "cabrillo/QsoLine.h"
#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

struct BandCase {
  std::string freq;
  bool inBand;
};

class InAmateurBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(InAmateurBandTest, KnowsTheAdifBandTableEdgesIncluded) {
  EXPECT_EQ(InAmateurBand(GetParam().freq), GetParam().inBand) << GetParam().freq;
}

// A comma serves as the decimal point, and a missing whole part or fraction is accepted. Edges
// hold to less than a hertz: 29.7000001 is a tenth of a hertz too high. 54 ends one band and
// 54.000001 is in the next, so 54.0000005, half a hertz past the edge, is in neither. 14025 is
// read as megahertz, that is 14.025 GHz, which no band covers.
INSTANTIATE_TEST_SUITE_P(
    Cases, InAmateurBandTest,
    ::testing::Values(BandCase{"14.025", true}, BandCase{"14,025", true}, BandCase{"14", true},
                      BandCase{"14.", true}, BandCase{".1357", true}, BandCase{"0.1378", true},
                      BandCase{"0.13781", false}, BandCase{"1.8", true}, BandCase{"1.7999999", false},
                      BandCase{"29.7", true}, BandCase{"29.7000001", false}, BandCase{"54", true},
                      BandCase{"54.0000005", false}, BandCase{"54.000001", true}, BandCase{"69.9", true},
                      BandCase{"144.300", true}, BandCase{"10368.1", true}, BandCase{"7500000", false},  // the sub-millimetre band: kilohertz or hertz written as megahertz
                      BandCase{"250000", true},
                      BandCase{"7500000.000001", false}, BandCase{"00014.025", true},
                      // kilohertz written into FREQ, and values that are no decimal number
                      BandCase{"14025", false}, BandCase{"3525.5", false}, BandCase{"", false}, BandCase{".", false},
                      BandCase{"-14.025", false}, BandCase{"1.4E1", false}, BandCase{"14.0.25", false},
                      BandCase{"14 MHZ", false}, BandCase{"99999999999999999999", false}));

// The quick reading of the usual FREQ form and of band names agrees with the general one.
TEST(UsualMhzTest, AgreesWithTheGeneralReadingAndTheBandTable) {
  std::mt19937 random(17);
  const std::string alphabet = "0123456789.,- x";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // The size, 0 to 9, is drawn once before the loop; drawing it in the condition would change
    // the limit at every step.
    for (std::size_t i = 0, size = random() % 10; i < size; ++i) text += alphabet[random() % alphabet.size()];
    const std::int64_t hz = UsualMhz(text);
    const std::optional<Hertz> general = ParseMhzPlain(text);
    // The check goes one way. A negative result means that the quick reading leaves the text to
    // the general one, which may still accept it, as with 144.300 below. Once the quick reading
    // gives a number, hertz and band must match.
    if (hz >= 0) {
      ASSERT_TRUE(general.has_value()) << text;
      ASSERT_EQ(general->hz, hz) << text;
      // A quick result stands for whole hertz, so the general reading must not report a remainder
      // above them.
      ASSERT_FALSE(general->above) << text;
      ASSERT_EQ(BandOfUsualHz(hz), BandOf(*general).value_or(kNoBand)) << text;
    }
    ASSERT_EQ(ParseMhz(text).has_value(), general.has_value()) << text;
    if (general) {
      ASSERT_EQ(ParseMhz(text)->hz, general->hz) << text;
    }
  }
  for (const bands::Band& band : bands::kBands) {
    // The last hertz inside and the first outside are tried at both ends of a band, where a wrong
    // comparison would show. Values from 100 MHz up are left out, as they have three whole digits
    // and UsualMhz passes those on.
    for (const std::int64_t hz : {band.lowHz - 1, band.lowHz, band.highHz, band.highHz + 1}) {
      if (hz < 100'000'000) {
        EXPECT_EQ(BandOfUsualHz(hz), BandOf(Hertz{hz, false}).value_or(kNoBand)) << hz;
      }
    }
  }
  EXPECT_EQ(UsualMhz("14.025"), 14'025'000);
  EXPECT_EQ(UsualMhz("7,1"), 7'100'000);
  EXPECT_EQ(UsualMhz("144.300"), -1);  // three whole digits: the general reading
  for (const std::string name : {"20M", "20m", "1.25CM", "1.25cm", "2190M", "70CM", "6M", "SUBMM", "20M ", "2"}) {
    const std::optional<std::size_t> band = AdifBandIndex(name);
    for (std::size_t index = 0; index < 32; ++index) {
      // For a name that is no band the optional is empty and equals no index, so IsBandNamed has
      // to refuse it at all 32 places.
      EXPECT_EQ(IsBandNamed(index, name), band == index) << name << " " << index;
    }
  }
}


TEST(BandCategoriesTest, ListEveryBandsCategoryInTheBandsOrder) {
  const std::vector<std::string_view> expected = {
      "ALL",  "160M", "80M", "40M", "20M", "15M", "10M", "6M",   "4M",   "2M",    "222",        "432",        "902", "1.2G",
      "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"};
  // Comparing whole vectors fixes the order and the count, so a category added or moved in the
  // table must be changed here too.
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
  // The length is worked out from the value, since ADIF readers take exactly that many characters:
  // 14.025 gives <FREQ:6>14.025.
  const std::string freq = "<FREQ:" + std::to_string(GetParam().freq.size()) + ">" + GetParam().freq;
  // The record carries no BAND field, so the QSO's band can come only from FREQ.
  const test::MemoryRun run = test::ConvertInMemory(
      options, "<EOH><CALL:4>K1AB" + freq + "<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:1>1<SRX:2>14<EOR>");
  bool warned = false;
  // Warnings of other kinds are passed over, so the test depends on nothing else the record may
  // raise.
  for (const Warning& warning : run.result.warnings) warned = warned || warning.kind == WarningKind::OtherBands;
  EXPECT_EQ(warned, GetParam().warned) << GetParam().category << " " << GetParam().freq;
}

// VHF-3-BAND takes 50, 144 and 432 MHz but not 222. ALL, LIGHT and VHF-FM-ONLY give no warning
// here, even for a QSO on 7 or 14 MHz. The last case shows that a frequency in no band, 15.01,
// counts as another band under 20M.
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

// 1440.5 and 149.1 begin with 14 and give 144; 1230 and 129.6 begin with 12 and give 1200,
// right-aligned in five characters. No band is told by 300 or 1500,5, so the frequency itself is
// written, with a point for the comma, and may be wider than five.
INSTANTIATE_TEST_SUITE_P(Cases, GuessedColumnTest,
                         ::testing::Values(ColumnCase{"1440.5", "  144"}, ColumnCase{"149.1", "  144"},
                                           ColumnCase{"4321", "  432"}, ColumnCase{"1230", " 1200"},
                                           ColumnCase{"129.6", " 1200"}, ColumnCase{"300", "300.000"},
                                           ColumnCase{"1500,5", "1500.5000"}));

}  // namespace
}  // namespace tarvelo
