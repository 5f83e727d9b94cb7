#pragma once

#include "ConversionHost.h"
#include "ConversionOptions.h"
#include "TextFile.h"
#include "Version.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

// The program's identification in every Cabrillo file it writes.
inline constexpr const char* kCreatedByLine = "CREATED-BY: TARVELO V." TARVELO_VERSION;

// The name for the "CONTEST: " line: the chosen entry's, or for "all other contests" the name the
// user gives when asked, trimmed and upper-cased; none when the user gives none.
std::optional<std::string> ContestNameFor(const ConversionOptions& options, ConversionHost& host);

// Writes the header lines from "CONTEST: " (with `contest`) to the soapbox lines. Throws FileError.
void WriteCabrilloHeader(const ConversionOptions& options, std::string_view contest, LineWriter& out);

}  // namespace tarvelo
