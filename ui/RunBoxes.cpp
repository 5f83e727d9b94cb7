#include "RunBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

#include "GeneralErrorBox.h"
#include "TextCodec.h"

namespace tarvelo::ui {
namespace {

constexpr int kPumpEveryMs = 15;
constexpr int kProgressSteps = 1000;

}  // namespace

void ShowErrorBox(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, "Error", Visible(FromEngine(text)), QMessageBox::Ok, parent);
  box.exec();
}

std::optional<std::string> AskContestName(QWidget* parent, const QString& initial) {
  QInputDialog dialog(parent);
  dialog.setTextValue(initial);
  dialog.setWindowTitle("TARVELO");
  dialog.setLabelText("Insert Contest's Name");
  dialog.setOkButtonText("OK");
  dialog.setCancelButtonText("Cancel");
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    edit->setMaxLength(255);
    edit->selectAll();
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    dialog.adjustSize();
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::string name = ContestNameFromAnswer(ToEngine(dialog.textValue()));
  if (name.empty()) return std::nullopt;
  return name;
}

QString AdifFileFilter() {
  // The file dialog tells endings apart by letter case: every spelling is listed.
  QStringList patterns;
  for (const QString& ending : {QString("adi"), QString("adif")}) {
    for (int mask = 0; mask < (1 << ending.size()); ++mask) {
      QString spelled = ending;
      for (int i = 0; i < ending.size(); ++i) {
        if ((mask & (1 << i)) != 0) spelled[i] = spelled[i].toUpper();
      }
      patterns << "*." + spelled;
    }
  }
  return "ADIF files (" + patterns.join(' ') + ");;All files (*)";
}

bool IsAdifFileName(const QString& path) {
  return path.endsWith(".adi", Qt::CaseInsensitive) || path.endsWith(".adif", Qt::CaseInsensitive);
}

void ShowSummaryBox(QWidget* parent, const ConversionResult& result, const std::string& path) {
  const bool warned = !result.warnings.empty();
  const QString text = Visible(FromEngine(SummaryBoxText(result, path)));
  QMessageBox box(warned ? QMessageBox::Warning : QMessageBox::Information, warned ? "Warning" : "Information",
                  text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  auto* label = box.findChild<QLabel*>("qt_msgbox_label");
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
                                                                          : QGuiApplication::primaryScreen();
  if (label != nullptr && grid != nullptr && screen != nullptr) {
    // The text in a scroll area as wide as its longest line and, up to the screen's room, as tall as it is.
    label->setWordWrap(false);
    const QSize wanted = label->sizeHint();
    const QRect room = screen->availableGeometry();
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName("SummaryScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = std::min(wanted.width() + bar, room.width() * 9 / 10);
    const int height = std::min(wanted.height(), room.height() - 160);
    scroll->setMinimumSize(width, std::max(height, 0));
    grid->addWidget(scroll, row, column, rows, columns);
  }
  box.exec();
}

void ShowFailure(QWidget* parent, const ConversionResult& result) {
  if (!result.failure) return;
  switch (result.outcome) {
    case RunOutcome::NoHeaderEnd:
    case RunOutcome::RecordError:
      ShowErrorBox(parent, result.failure->text);
      return;
    case RunOutcome::FileFailure:
    case RunOutcome::OtherFailure:
      ShowGeneralError(FromEngine(result.failure->text));
      return;
    case RunOutcome::Completed:
    case RunOutcome::NoContestName:
      return;
  }
}

RunProgress::RunProgress(QProgressBar* bar) : bar_(bar) {
  bar_->setRange(0, kProgressSteps);
  bar_->setValue(0);
  bar_->show();
}

RunProgress::~RunProgress() { bar_->hide(); }

void RunProgress::operator()(std::uint64_t done, std::uint64_t total) {
  if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpEveryMs) return;
  pumpClock_.start();
  const std::uint64_t steps = total == 0 ? 0 : std::min<std::uint64_t>(done, total) * kProgressSteps / total;
  bar_->setValue(static_cast<int>(steps));
  QCoreApplication::processEvents();
}

}  // namespace tarvelo::ui
