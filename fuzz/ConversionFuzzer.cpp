// libFuzzer target: arbitrary bytes as the ADIF source of a conversion run, under options taken
// from the input's first bytes. Nothing may crash or hang, and a run either completes with a whole
// file or fails with a message and nothing committed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "tarvelo/Conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < tarvelo::fuzz::kOptionBytes) return 0;
  const tarvelo::ConversionOptions options = tarvelo::fuzz::OptionsFrom(data);
  tarvelo::MemorySource source(std::string_view(reinterpret_cast<const char*>(data) + tarvelo::fuzz::kOptionBytes,
                                                size - tarvelo::fuzz::kOptionBytes));
  tarvelo::MemorySink sink;
  const tarvelo::ConversionResult result = tarvelo::RunConversion(options, source, sink);
  const bool completed = result.outcome == tarvelo::RunOutcome::Completed;
  if (completed != sink.Committed().has_value() || completed == result.failure.has_value()) std::abort();
  return 0;
}
