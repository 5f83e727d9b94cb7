#pragma once
// Conversion runs in memory for tests: options that make a valid run, and the run's result with
// the Cabrillo file it committed.

#include <optional>
#include <string>
#include <string_view>

#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

namespace tarvelo::test {

// The options of a plain run: call X1Y, contest IARU-HF, every other choice at its default.
ConversionOptions TestOptions();

struct MemoryRun {
  ConversionResult result;
  std::optional<std::string> file;  // the committed Cabrillo file; none when the run failed
};

// Converts `adif` with `options` from memory into memory.
MemoryRun ConvertInMemory(const ConversionOptions& options, std::string_view adif);

// The header lines of a run with TestOptions(), from "START-OF-LOG: 3.0" to "CREATED-BY: ...".
std::string TestHeader();

// `text` with every "{version}" replaced by the program's version.
std::string WithVersion(std::string text);

}  // namespace tarvelo::test
