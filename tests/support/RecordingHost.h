#pragma once
// A ConversionHost for tests: records every call in order, answers questions from a queue.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ConversionHost.h"
#include "TextFile.h"

namespace tarvelo::test {

struct Box {
  BoxIcon icon;
  std::string caption;
  std::string text;
};

class RecordingHost : public ConversionHost {
 public:
  std::vector<std::string> calls;  // one entry per call, e.g. "StepProgress", "ShowPreview X.LOG"
  std::vector<Box> boxes;           // ShowSummary's summary counts as a box of its own
  std::vector<std::string> warnings;  // what ShowSummary was last given
  std::deque<std::string> answers;  // AskText answers; an empty queue answers as Cancel does
  bool previewFits = true;
  bool previewUnreadable = false;      // LoadPreview fails as a file that cannot be read
  std::function<void()> onAsk;         // runs when AskText is called, before it answers
  std::function<void()> onPump;        // runs when PumpEvents is called
  std::string previewText;
  std::vector<std::string> failures;

  void ShowBox(BoxIcon icon, const std::string& caption, const std::string& text) override {
    calls.push_back("ShowBox " + caption);
    boxes.push_back({icon, caption, text});
  }
  void ShowSummary(const std::string& summary, const std::vector<std::string>& shownWarnings) override {
    calls.push_back("ShowSummary");
    boxes.push_back({shownWarnings.empty() ? BoxIcon::Information : BoxIcon::Warning, "Information", summary});
    warnings = shownWarnings;
  }
  std::string AskText(const std::string& caption, const std::string& prompt, const std::string& initial) override {
    calls.push_back("AskText " + caption + " / " + prompt);
    if (onAsk) onAsk();
    if (answers.empty()) return initial;
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void SetProgressRange(std::int64_t maximum) override { calls.push_back("SetProgressRange " + std::to_string(maximum)); }
  void SetProgressPosition(std::int64_t position) override {
    calls.push_back("SetProgressPosition " + std::to_string(position));
  }
  void StepProgress() override { calls.push_back("StepProgress"); }
  void SetProgressVisible(bool visible) override {
    calls.push_back(std::string("SetProgressVisible ") + (visible ? "true" : "false"));
  }
  void PumpEvents() override {
    calls.push_back("PumpEvents");
    if (onPump) onPump();
  }
  void UpdateSentGroupText(const std::string& text) override { calls.push_back("UpdateSentGroupText " + text); }
  bool LoadPreview(const std::string& path) override {
    calls.push_back("LoadPreview " + path);
    previewText.clear();
    if (previewUnreadable) throw FileError("Cannot read \"" + path + "\": Permission denied");
    LineReader file(path);
    std::string text;
    std::string line;
    while (file.ReadLine(line)) text += line + "\n";
    if (!previewFits) return false;
    previewText = text;
    return true;
  }
  void ShowPreview(const std::string& caption) override { calls.push_back("ShowPreview " + caption); }
  void ShowFailure(const std::string& message) override {
    calls.push_back("ShowFailure");
    failures.push_back(message);
  }

  // How often `call` was recorded.
  std::size_t Count(const std::string& call) const {
    std::size_t n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

}  // namespace tarvelo::test
