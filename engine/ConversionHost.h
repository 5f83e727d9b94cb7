#pragma once
// What a conversion run needs from the program that starts it: boxes, a question, progress,
// event handling, the sent-group field and the preview.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvelo {

enum class BoxIcon { Error, Information, Warning };

class ConversionHost {
 public:
  virtual ~ConversionHost() = default;

  // A modal box with the icon, caption, text and one OK button; returns when it is closed.
  virtual void ShowBox(BoxIcon icon, const std::string& caption, const std::string& text) = 0;
  // The closing summary of a completed run and the warnings about its file, in their order; modal.
  // SummaryBoxText() gives the text of a box that shows both.
  virtual void ShowSummary(const std::string& summary, const std::vector<std::string>& warnings) = 0;
  // A modal one-line question; the confirmed text, or `initial` when cancelled.
  virtual std::string AskText(const std::string& caption, const std::string& prompt,
                              const std::string& initial) = 0;
  // The progress display runs from 0 to `maximum`.
  virtual void SetProgressRange(std::int64_t maximum) = 0;
  virtual void SetProgressPosition(std::int64_t position) = 0;
  // Advances the progress position by one.
  virtual void StepProgress() = 0;
  virtual void SetProgressVisible(bool visible) = 0;
  // Handles the events waiting now (repainting, input) and returns without waiting.
  virtual void PumpEvents() = 0;
  // The sent-group field now shows `text`, already stored in the options.
  virtual void UpdateSentGroupText(const std::string& text) = 0;
  // Replaces the preview's text with the file at `path`; false, leaving the preview empty,
  // when the preview cannot hold that much text. Throws FileError when the file cannot be read.
  virtual bool LoadPreview(const std::string& path) = 0;
  // Captions the preview window and brings it to the front.
  virtual void ShowPreview(const std::string& caption) = 0;
  // Shows a file failure in the program's general error box.
  virtual void ShowFailure(const std::string& message) = 0;
};

}  // namespace tarvelo
