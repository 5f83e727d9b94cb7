/*
 * Trims the call at each request, leaving the options as typed.
 */
#include "options/CallUsed.h"

#include "text/Text.h"

namespace tarvelo {

std::string_view CallUsedOf(const ConversionOptions& options) { return Trim(options.CallUsed); }

}  // namespace tarvelo
