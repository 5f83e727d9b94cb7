#pragma once
// What the main window shows around a run: the contest question, the progress bar, and the
// boxes that render a run's result.

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "tarvelo/Conversion.h"

class QProgressBar;
class QWidget;

namespace tarvelo::ui {

// A modal box over `parent` with the error icon and the caption "Error".
void ShowErrorBox(QWidget* parent, const std::string& text);

// Asks the name of a contest that is not in the list, starting with `initial`; the name (trimmed,
// in capitals), or none when the user cancels or gives none.
std::optional<std::string> AskContestName(QWidget* parent, const QString& initial = QString());

// The picker's filter: ADIF files (.adi, .adif in any letter case), then all files.
QString AdifFileFilter();

// Whether `path` names an ADIF file by its ending (.adi or .adif, any letter case).
bool IsAdifFileName(const QString& path);

// The summary of a completed run naming `path`; with warnings, they follow it and the box has the
// warning icon and the caption "Warning". Each line is whole; a text taller than the screen scrolls.
void ShowSummaryBox(QWidget* parent, const ConversionResult& result, const std::string& path);

// The message of a failed run: a record or header error in the error box, a file or other
// failure in the program's general error box; nothing for a contest left without a name.
void ShowFailure(QWidget* parent, const ConversionResult& result);

// The progress of a run on the window's bar, shown while the object lives. It also handles the
// window's waiting events, about 60 times a second: that costs far more than reading the log.
class RunProgress {
 public:
  explicit RunProgress(QProgressBar* bar);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  void operator()(std::uint64_t done, std::uint64_t total);

 private:
  QProgressBar* bar_;
  QElapsedTimer pumpClock_;
};

}  // namespace tarvelo::ui
