#pragma once
// One conversion: ADIF file in, Cabrillo file out, every outcome reported through the host.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConversionHost.h"
#include "ConversionOptions.h"
#include "ExchangeGroups.h"

namespace tarvelo {

// How a run ended; the user has already been told through the host. Every end but Completed and
// PreviewTooBig leaves the output path as it was: an older file keeps its bytes.
enum class RunOutcome {
  Refused,        // a check of the options failed; no file touched
  NoContestName,  // "all other contests" without a name; no file read or touched
  NoHeaderEnd,    // no "<eoh>" in a file that needs one
  RecordError,    // a record could not be converted
  FileFailure,    // a file could not be opened, created, read, written or closed
  OtherFailure,   // out of memory, or another failure no file caused
  PreviewTooBig,  // the file is complete, but the preview cannot hold it
  Completed,
};

// The message of the first failed check of the options, in the run's order; none when all pass.
std::optional<std::string> CheckOptions(const ConversionOptions& options);

// The Cabrillo file's path: options.OutputFile, or the source's folder, the lower-cased call
// with "/" and "\" turned into "_", and ".log".
std::string OutputPathFor(const ConversionOptions& options);

// The closing summary: where the file went, how many QSO lines and which groups went into it.
std::string SummaryText(const std::string& outputPath, std::int64_t qsoLines, const GroupList& sent,
                        const GroupList& received);

// The summary followed, when there are warnings, by "\nBefore you send this log, check:\n" and one
// "- " line for each.
std::string SummaryBoxText(const std::string& summary, const std::vector<std::string>& warnings);

// "Error in line L: REASON", a line feed and the record: its first 300 characters and "..." when
// it has more, each control character shown as "?".
std::string RecordErrorText(std::int64_t line, std::string_view reason, std::string_view record);

// Runs one conversion with `options` (whose SentGroupText it may advance) and `host`.
RunOutcome RunConversion(ConversionOptions& options, ConversionHost& host);

}  // namespace tarvelo
