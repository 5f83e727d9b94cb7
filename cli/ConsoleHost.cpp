#include "ConsoleHost.h"

#include <algorithm>

namespace tarvelo::cli {
namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

ConsoleHost::ConsoleHost(std::string contestAnswer, bool quiet, bool progress, std::FILE* output,
                         std::FILE* errors)
    : contestAnswer_(std::move(contestAnswer)), output_(output), errors_(errors), quiet_(quiet), progress_(progress) {}

void ConsoleHost::ShowBox(BoxIcon icon, const std::string&, const std::string& text) {
  if (icon == BoxIcon::Information) {
    if (!quiet_) Write(output_, text);
  } else {
    PrintError(text);
  }
}

void ConsoleHost::ShowSummary(const std::string& summary, const std::vector<std::string>& warnings) {
  if (!quiet_) Write(output_, summary);
  for (const std::string& warning : warnings) PrintError("warning: " + warning);
}

std::string ConsoleHost::AskText(const std::string&, const std::string&, const std::string& initial) {
  return contestAnswer_.empty() ? initial : contestAnswer_;
}

void ConsoleHost::SetProgressRange(std::int64_t maximum) { maximum_ = std::max<std::int64_t>(maximum, 1); }

void ConsoleHost::SetProgressPosition(std::int64_t position) {
  position_ = position;
  Draw(false);
}

void ConsoleHost::StepProgress() {
  ++position_;
  // The clock is read once per 1024 lines: drawing must cost nothing next to reading.
  if ((position_ & 1023) == 0) Draw(false);
}

void ConsoleHost::SetProgressVisible(bool visible) {
  visible_ = visible;
  if (visible) {
    Draw(true);
  } else {
    Clear();
  }
}

void ConsoleHost::ShowFailure(const std::string& message) { PrintError(message); }

void ConsoleHost::PrintError(const std::string& text) {
  Clear();
  Write(errors_, text + "\n");
}

void ConsoleHost::Draw(bool force) {
  if (!progress_ || !visible_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  const std::int64_t percent = std::clamp<std::int64_t>(position_ * 100 / maximum_, 0, 100);
  const int filled = static_cast<int>(percent * kBarWidth / 100);
  std::string bar = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] " + std::to_string(percent) + "%";
  Write(errors_, bar);
  drawn_ = true;
}

void ConsoleHost::Clear() {
  if (!drawn_) return;
  Write(errors_, "\r" + std::string(kBarWidth + 8, ' ') + "\r");
  drawn_ = false;
}

}  // namespace tarvelo::cli
