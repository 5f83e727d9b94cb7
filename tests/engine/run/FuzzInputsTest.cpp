// Every fuzz seed and every input the fuzzer once found failing, run as the fuzzer runs it.

#include <gtest/gtest.h>

#include <algorithm>

#include "FuzzInput.h"
#include "MemoryRun.h"
#include "TestFiles.h"

namespace tarvelo {
namespace {

std::vector<std::filesystem::path> FuzzInputs() {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {TARVELO_FUZZ_CORPUS, TARVELO_TEST_DATA "/fuzz"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

TEST(FuzzInputsTest, ConvertOrFailCleanly) {
  const auto inputs = FuzzInputs();
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = test::ReadBytes(input);
    if (bytes.size() < fuzz::kOptionBytes) continue;
    const ConversionOptions options = fuzz::OptionsFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    const test::MemoryRun run = test::ConvertInMemory(options, std::string_view(bytes).substr(fuzz::kOptionBytes));
    // A failed run commits nothing and says why; a completed one commits a whole log.
    if (run.result.outcome != RunOutcome::Completed) {
      EXPECT_FALSE(run.file.has_value());
      ASSERT_TRUE(run.result.failure.has_value());
      EXPECT_FALSE(run.result.failure->text.empty());
      continue;
    }
    ASSERT_TRUE(run.file.has_value());
    EXPECT_EQ(run.file->rfind("START-OF-LOG: 3.0\r\n", 0), 0u);
    EXPECT_EQ(run.file->substr(run.file->size() - 13), "END-OF-LOG:\r\n");
  }
}

}  // namespace
}  // namespace tarvelo
