#pragma once
// One conversion: ADIF file in, Cabrillo file out, every outcome reported through the host.

#include <optional>
#include <string>

#include "ConversionHost.h"
#include "ConversionOptions.h"
#include "ExchangeGroups.h"

namespace tarvelo {

// How a run ended; the user has already been told through the host.
enum class RunOutcome {
  Refused,        // a check of the options failed; no file touched
  NoContestName,  // "all other contests" without a name; the file holds the start line only
  NoHeaderEnd,    // no "<eoh>" in a file that needs one
  RecordError,    // a record could not be converted
  FileFailure,    // a file could not be opened, created, read, written or closed
  PreviewTooBig,  // the file is complete, but the preview cannot hold it
  Completed,
};

// The message of the first failed check of the options, in the run's order; none when all pass.
std::optional<std::string> CheckOptions(const ConversionOptions& options);

// The Cabrillo file's path: options.OutputFile, or the source's folder, the lower-cased call
// with "/" and "\" turned into "_", and ".log".
std::string OutputPathFor(const ConversionOptions& options);

// The closing summary: where the file went and which groups went into it.
std::string SummaryText(const std::string& outputPath, const GroupList& sent, const GroupList& received);

// Runs one conversion with `options` (whose SentGroupText it may advance) and `host`.
RunOutcome RunConversion(ConversionOptions& options, ConversionHost& host);

}  // namespace tarvelo
