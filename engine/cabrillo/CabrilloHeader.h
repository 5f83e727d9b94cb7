#pragma once

#include "files/TextFile.h"
#include "tarvelo/Options.h"
#include "tarvelo/Version.h"

namespace tarvelo {

// The program's identification in every Cabrillo file it writes.
inline constexpr const char* kCreatedByLine = "CREATED-BY: TARVELO V." TARVELO_VERSION;

// Writes the header lines from "CONTEST: " to the soapbox lines: the chosen contest's name, or for
// "all other contests" options.ContestName. Throws FileError.
void WriteCabrilloHeader(const ConversionOptions& options, LineWriter& out);

}  // namespace tarvelo
