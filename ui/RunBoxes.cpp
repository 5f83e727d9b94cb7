#include "RunBoxes.h"

#include <QApplication>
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
  QMessageBox box(QMessageBox::Critical, "Error", FromEngine(text), QMessageBox::Ok, parent);
  box.exec();
}

std::optional<std::string> AskContestName(QWidget* parent) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle("TARVELO");
  dialog.setLabelText("Insert Contest's Name");
  dialog.setOkButtonText("OK");
  dialog.setCancelButtonText("Cancel");
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(255);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    dialog.adjustSize();
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::string name = ContestNameFromAnswer(ToEngine(dialog.textValue()));
  if (name.empty()) return std::nullopt;
  return name;
}

void ShowSummaryBox(QWidget* parent, const ConversionResult& result, const std::string& path) {
  const QString text = FromEngine(SummaryBoxText(result, path));
  if (result.warnings.empty()) {
    QMessageBox box(QMessageBox::Information, "Information", text, QMessageBox::Ok, parent);
    box.exec();
    return;
  }
  QMessageBox box(QMessageBox::Warning, "Information", text, QMessageBox::Ok, parent);
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, box.fontMetrics().horizontalAdvance(line));
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
                                                                          : QGuiApplication::primaryScreen();
  const int room = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 800;
  box.setStyleSheet(QString("QLabel#qt_msgbox_label { min-width: %1px; }").arg(std::min(widest, room)));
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
