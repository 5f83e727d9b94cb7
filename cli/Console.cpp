#include "Console.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "TerminalText.h"

namespace tarvelo::cli {
namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Writes a message as a terminal may be given it.
bool Write(std::FILE* stream, std::string_view text) { return WriteAll(stream, TerminalSafe(text)); }

}  // namespace

bool WriteAll(std::FILE* stream, std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

Console::Console(bool quiet, bool progress, std::FILE* output, std::FILE* errors)
    : output_(output), errors_(errors), quiet_(quiet), progress_(progress) {}

void Console::ShowProgress(std::uint64_t done, std::uint64_t total) {
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  const std::uint64_t percent = total == 0 ? 0 : std::min<std::uint64_t>(done * 100 / total, 100);
  const auto filled = static_cast<std::size_t>(percent * kBarWidth / 100);
  WriteAll(errors_, "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " +
                     std::to_string(percent) + "%");
  drawn_ = true;
}

bool Console::PrintError(std::string_view text) {
  Clear();
  return Write(errors_, std::string(text) + "\n");
}

int Console::Report(const ConversionResult& result, std::string_view shownPath) {
  Clear();
  switch (result.outcome) {
    case RunOutcome::Completed: {
      int status = 0;
      if (!quiet_ && !Write(output_, SummaryText(result, shownPath))) {
        const std::error_code error(errno != 0 ? errno : EIO, std::generic_category());
        PrintError("Cannot write the summary: " + error.message() + "; the Cabrillo file is written all the same.");
        status = 1;
      }
      for (const Warning& warning : result.warnings) {
        if (!PrintError("warning: " + warning.text)) status = 1;
      }
      return status;
    }
    case RunOutcome::NoContestName:
      PrintError("No contest name given.");
      return 1;
    case RunOutcome::NoHeaderEnd:
    case RunOutcome::RecordError:
    case RunOutcome::FileFailure:
    case RunOutcome::OtherFailure:
      break;
  }
  PrintError(result.failure ? result.failure->text : std::string("The conversion failed."));
  return 1;
}

void Console::Clear() {
  if (!drawn_) return;
  WriteAll(errors_, "\r" + std::string(kBarWidth + 8, ' ') + "\r");
  drawn_ = false;
}

}  // namespace tarvelo::cli
