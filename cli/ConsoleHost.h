#pragma once
// The conversion run's host on a terminal: summary on stdout, errors on stderr, a progress bar.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ConversionHost.h"

namespace tarvelo::cli {

class ConsoleHost : public ConversionHost {
 public:
  // `contestAnswer` answers the contest question; `progress` draws a bar on `errors`.
  ConsoleHost(std::string contestAnswer, bool quiet, bool progress, std::FILE* output = stdout,
              std::FILE* errors = stderr);

  void ShowBox(BoxIcon icon, const std::string& caption, const std::string& text) override;
  // The summary on the output stream (not when quiet), each warning as "warning: TEXT" on the error stream.
  void ShowSummary(const std::string& summary, const std::vector<std::string>& warnings) override;
  std::string AskText(const std::string& caption, const std::string& prompt, const std::string& initial) override;
  void SetProgressRange(std::int64_t maximum) override;
  void SetProgressPosition(std::int64_t position) override;
  void StepProgress() override;
  void SetProgressVisible(bool visible) override;
  void PumpEvents() override {}
  void UpdateSentGroupText(const std::string&) override {}
  bool LoadPreview(const std::string&) override { return true; }
  void ShowPreview(const std::string&) override {}
  void ShowFailure(const std::string& message) override;

  // Writes `text` and a line feed to the error stream, clearing the progress bar first.
  void PrintError(const std::string& text);

 private:
  void Draw(bool force);
  void Clear();

  std::string contestAnswer_;
  std::FILE* output_;
  std::FILE* errors_;
  bool quiet_;
  bool progress_;
  bool visible_ = false;
  bool drawn_ = false;
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace tarvelo::cli
