#pragma once
// The option check's refusal as most tests compare it: by its message.

#include <optional>
#include <string>
#include <utility>

#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

namespace tarvelo::test {

// The message of CheckOptions' refusal of `options`; none when they pass.
inline std::optional<std::string> RefusalMessage(const ConversionOptions& options,
                                                 OptionChecks checks = OptionChecks::WithFiles) {
  std::optional<Refusal> refusal = CheckOptions(options, checks);
  if (!refusal) return std::nullopt;
  return std::move(refusal->message);
}

}  // namespace tarvelo::test
