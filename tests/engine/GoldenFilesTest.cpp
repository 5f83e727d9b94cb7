// ADIF files in, Cabrillo files out, compared byte for byte with the expected files in tests/data.

#include <gtest/gtest.h>

#include "ConversionRun.h"
#include "RecordingHost.h"
#include "TestFiles.h"

namespace tarvelo {
namespace {

using test::DataFile;
using test::ReadBytes;

// Both members are file names that the test resolves through DataFile.
struct GoldenCase {
  std::string adif;
  std::string expected;
};

class GoldenFilesTest : public ::testing::TestWithParam<GoldenCase> {};

// Each case runs with the same options, so the expected logs differ only through their ADIF input.
// Changing an option here can therefore alter the expected bytes of all the cases at once.
TEST_P(GoldenFilesTest, ConvertsToTheExpectedFile) {
  test::TempDir dir;
  const std::string source = DataFile(GetParam().adif).string();
  // Taken before the run and compared after it, so a conversion that alters its own source fails
  // here.
  const std::string before = ReadBytes(source);
  ConversionOptions options;
  options.SourceFile = source;
  options.OutputFile = (dir.path() / "yu1abc.log").string();
  options.CallUsed = "YU1ABC";
  options.ContestIndex = 15;
  options.ContestName = "IARU-HF";
  options.CategoryMode = "MIXED";
  options.Club = "TEST CLUB";
  options.OperatorName = "PETAR PETROVIC";
  options.Address1 = "BULEVAR 1";
  options.Address2 = "11000 BEOGRAD";
  options.Email = "yu1abc@example.org";
  options.Soapbox = {"Fixture log for Tarvelo", "73"};
  options.SerialFormat = SerialWidth::Three;
  options.DigitalModeMapping = ModeMapping::Distinct;
  test::RecordingHost host;
  EXPECT_EQ(RunConversion(options, host), RunOutcome::Completed);
  EXPECT_EQ(ReadBytes(options.OutputFile), ReadBytes(DataFile(GetParam().expected)));
  EXPECT_EQ(ReadBytes(source), before);
}

// The first two cases share contest.log: their sources may differ, but the output must be the same
// to the byte, line ends included.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenFilesTest,
                         ::testing::Values(GoldenCase{"contest_crlf.adi", "contest.log"},
                                           GoldenCase{"contest_lf.adi", "contest.log"},
                                           GoldenCase{"records_spread.adi", "records_spread.log"},
                                           GoldenCase{"headerless_time_off.adi", "headerless_time_off.log"}));

}  // namespace
}  // namespace tarvelo
