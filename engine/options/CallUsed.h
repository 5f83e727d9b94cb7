#pragma once
// The call used: the station's own call as the header and every QSO line write it.

#include <cstddef>
#include <string_view>

#include "tarvelo/Options.h"

namespace tarvelo {

// The most characters a call used may have; the option check refuses a longer one.
inline constexpr std::size_t kLongestCallUsed = 13;

// The call used, as every line of the file has it: without blanks around it.
std::string_view CallUsedOf(const ConversionOptions& options);

}  // namespace tarvelo
