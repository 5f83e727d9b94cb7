// Every fuzz seed and every input the fuzzer once found failing, run as the fuzzer runs it.

#include <gtest/gtest.h>

#include <algorithm>

#include "ConversionRun.h"
#include "FuzzInput.h"
#include "RecordingHost.h"
#include "TestFiles.h"

namespace tarvelo {
namespace {

// The two folders are listed into one sorted list, since directory_iterator gives entries in no
// fixed order. A folder that does not exist is skipped, because iterating over it would throw.
std::vector<std::filesystem::path> FuzzInputs() {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {TARVELO_FUZZ_CORPUS, TARVELO_TEST_DATA "/fuzz"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

TEST(FuzzInputsTest, ConvertOrFailCleanlyWritingOnlyTheOutput) {
  const auto inputs = FuzzInputs();
  // With no inputs the loop below would check nothing and still pass.
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = test::ReadBytes(input);
    // The first kOptionBytes bytes become the options and the rest the ADIF text, so a shorter
    // input cannot be split. One of exactly that size runs with an empty source.
    if (bytes.size() < fuzz::kOptionBytes) continue;
    // A new directory for each input keeps its files out of the next one's listing.
    test::TempDir dir;
    const std::string adif = bytes.substr(fuzz::kOptionBytes);
    ConversionOptions options = fuzz::OptionsFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    options.SourceFile = dir.Write("source.adi", adif);
    options.OutputFile = (dir.path() / "out.log").string();
    test::RecordingHost host;
    host.answers.push_back("FUZZ CONTEST");
    const RunOutcome outcome = RunConversion(options, host);
    EXPECT_EQ(test::ReadBytes(options.SourceFile), adif);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    // A failed run leaves no file, not even a temporary one; a completed one a whole log.
    const bool completed = outcome == RunOutcome::Completed;
    const std::vector<std::string> expected =
        completed ? std::vector<std::string>{"out.log", "source.adi"} : std::vector<std::string>{"source.adi"};
    EXPECT_EQ(files, expected);
    if (!completed) continue;
    const std::string output = test::ReadBytes(options.OutputFile);
    // Searching backwards from position 0 can match only there, which makes this a prefix test.
    EXPECT_EQ(output.rfind("START-OF-LOG: 3.0\r\n", 0), 0u);
    // 13 is the marker's 11 characters plus CR and LF.
    EXPECT_EQ(output.substr(output.size() - 13), "END-OF-LOG:\r\n");
  }
}

}  // namespace
}  // namespace tarvelo
