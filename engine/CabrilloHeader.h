#pragma once

#include "ConversionHost.h"
#include "ConversionOptions.h"
#include "TextFile.h"

namespace tarvelo {

// The program's identification in every Cabrillo file it writes.
inline constexpr const char* kCreatedByLine = "CREATED-BY: TARVELO V.3.12";

// Writes the header lines from "CONTEST: " to the soapbox lines. For "all other contests" it
// asks the contest's name; when none is given it closes `out`, writes nothing and returns false.
// Throws FileError.
bool WriteCabrilloHeader(const ConversionOptions& options, ConversionHost& host, LineWriter& out);

}  // namespace tarvelo
