#pragma once
// tarvelo-convert on a terminal: a progress bar and the errors on stderr, the summary on stdout.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tarvelo/Conversion.h"

namespace tarvelo::cli {

// Writes `text` to `stream` as it is and flushes it; false when the stream could not take it (errno
// says why).
bool WriteAll(std::FILE* stream, std::string_view text);

class Console {
 public:
  // `quiet` leaves the summary out; `progress` draws a bar on `errors`.
  Console(bool quiet, bool progress, std::FILE* output = stdout, std::FILE* errors = stderr);

  // Draws the bar for `done` of `total` bytes: at once the first time, then at most ten times a second.
  void ShowProgress(std::uint64_t done, std::uint64_t total);

  // Writes `text` and a line feed to the error stream, clearing the progress bar first; false when
  // the stream could not take them.
  bool PrintError(std::string_view text);

  // Prints what a run gives: the summary naming `shownPath` (not when quiet) and each warning as
  // "warning: TEXT", or the failure's message. Returns the exit status: 0 for a written file whose
  // summary and warnings were printed, else 1 (a summary that could not be printed is said on the
  // error stream).
  int Report(const ConversionResult& result, std::string_view shownPath);

 private:
  void Clear();

  std::FILE* output_;
  std::FILE* errors_;
  bool quiet_;
  bool progress_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace tarvelo::cli
