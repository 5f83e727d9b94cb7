#include "Console.h"

#include <algorithm>

#include "TerminalText.h"

namespace tarvelo::cli {
namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// Writes `text` as it is: the progress bar's own returns to the line's start.
void WriteRaw(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// Writes a message as a terminal may be given it.
void Write(std::FILE* stream, std::string_view text) { WriteRaw(stream, TerminalSafe(text)); }

}  // namespace

Console::Console(bool quiet, bool progress, std::FILE* output, std::FILE* errors)
    : output_(output), errors_(errors), quiet_(quiet), progress_(progress) {}

void Console::ShowProgress(std::uint64_t done, std::uint64_t total) {
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  const std::uint64_t percent = total == 0 ? 0 : std::min<std::uint64_t>(done * 100 / total, 100);
  const auto filled = static_cast<std::size_t>(percent * kBarWidth / 100);
  WriteRaw(errors_, "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " +
                     std::to_string(percent) + "%");
  drawn_ = true;
}

void Console::PrintError(std::string_view text) {
  Clear();
  Write(errors_, std::string(text) + "\n");
}

int Console::Report(const ConversionResult& result, std::string_view shownPath) {
  Clear();
  switch (result.outcome) {
    case RunOutcome::Completed:
      if (!quiet_) Write(output_, SummaryText(result, shownPath));
      for (const Warning& warning : result.warnings) PrintError("warning: " + warning.text);
      return 0;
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
  WriteRaw(errors_, "\r" + std::string(kBarWidth + 8, ' ') + "\r");
  drawn_ = false;
}

}  // namespace tarvelo::cli
