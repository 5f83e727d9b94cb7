#pragma once
// The conversion run's host on the main window: its boxes and question, its progress bar, its
// sent-group field, and the preview window.

#include <QElapsedTimer>

#include <cstdint>
#include <string>
#include <vector>

#include "ConversionHost.h"

class TForm1;

namespace tarvelo::ui {

class FormHost : public ConversionHost {
 public:
  // Serves one run for `form`, whose preview window the run fills.
  explicit FormHost(TForm1& form) : form_(form) {}

  void ShowBox(BoxIcon icon, const std::string& caption, const std::string& text) override;
  // The summary box: its warnings under the summary and the warning icon, wide enough that each
  // warning takes a line or two.
  void ShowSummary(const std::string& summary, const std::vector<std::string>& warnings) override;
  std::string AskText(const std::string& caption, const std::string& prompt, const std::string& initial) override;
  void SetProgressRange(std::int64_t maximum) override;
  void SetProgressPosition(std::int64_t position) override;
  // Counts only: the bar catches up when events are handled, since moving it for every line
  // would repaint it thousands of times for nothing.
  void StepProgress() override { ++position_; }
  void SetProgressVisible(bool visible) override;
  // Handles waiting events about 60 times a second: that costs far more than reading a line.
  void PumpEvents() override;
  void UpdateSentGroupText(const std::string& text) override;
  bool LoadPreview(const std::string& path) override;
  void ShowPreview(const std::string& caption) override;
  void ShowFailure(const std::string& message) override;

 private:
  void ShowProgress();

  TForm1& form_;
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
  QElapsedTimer pumpClock_;
};

}  // namespace tarvelo::ui
