// ADIF files in, Cabrillo files out, compared byte for byte with the expected files in tests/data.

#include <gtest/gtest.h>

#include "MemoryRun.h"
#include "TestFiles.h"
#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

using test::DataFile;
using test::ReadBytes;

struct GoldenCase {
  std::string adif;
  std::string expected;
};

class GoldenFilesTest : public ::testing::TestWithParam<GoldenCase> {};

// The expected files name the program's version as "{version}", so that a new version changes no test.
TEST_P(GoldenFilesTest, ConvertsToTheExpectedFile) {
  ConversionOptions options;
  options.CallUsed = "YU1ABC";
  options.Contest = FindContest("IARU-HF");
  options.CategoryMode = "MIXED";
  options.Club = "TEST CLUB";
  options.OperatorName = "PETAR PETROVIC";
  options.Address1 = "BULEVAR 1";
  options.Address2 = "11000 BEOGRAD";
  options.Email = "yu1abc@example.org";
  options.Soapbox = {"Fixture log for Tarvelo", "73"};
  options.SerialFormat = SerialWidth::Three;
  options.DigitalModeMapping = ModeMapping::Distinct;
  const test::MemoryRun run = test::ConvertInMemory(options, ReadBytes(DataFile(GetParam().adif)));
  EXPECT_EQ(run.result.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.file, test::WithVersion(ReadBytes(DataFile(GetParam().expected))));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenFilesTest,
                         ::testing::Values(GoldenCase{"contest_crlf.adi", "contest.log"},
                                           GoldenCase{"contest_lf.adi", "contest.log"},
                                           GoldenCase{"records_spread.adi", "records_spread.log"},
                                           GoldenCase{"headerless_time_off.adi", "headerless_time_off.log"}));

}  // namespace
}  // namespace tarvelo
