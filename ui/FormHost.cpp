#include "FormHost.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <limits>

#include "ConversionRun.h"
#include "GeneralErrorBox.h"
#include "TextCodec.h"
#include "Unit1.h"
#include "Unit3.h"

namespace tarvelo::ui {
namespace {

constexpr int kPumpEveryMs = 15;

}  // namespace

void FormHost::ShowBox(BoxIcon icon, const std::string& caption, const std::string& text) {
  const QMessageBox::Icon shown = icon == BoxIcon::Error         ? QMessageBox::Critical
                                  : icon == BoxIcon::Information ? QMessageBox::Information
                                                                 : QMessageBox::Warning;
  QMessageBox box(shown, FromEngine(caption), FromEngine(text), QMessageBox::Ok, &form_);
  box.exec();
}

void FormHost::ShowSummary(const std::string& summary, const std::vector<std::string>& warnings) {
  if (warnings.empty()) {
    ShowBox(BoxIcon::Information, "Information", summary);
    return;
  }
  const QString text = FromEngine(SummaryBoxText(summary, warnings));
  QMessageBox box(QMessageBox::Warning, "Information", text, QMessageBox::Ok, &form_);
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, box.fontMetrics().horizontalAdvance(line));
  const QScreen* screen = form_.screen() != nullptr ? form_.screen() : QGuiApplication::primaryScreen();
  const int room = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 800;
  box.setStyleSheet(QString("QLabel#qt_msgbox_label { min-width: %1px; }").arg(std::min(widest, room)));
  box.exec();
}

std::string FormHost::AskText(const std::string& caption, const std::string& prompt, const std::string& initial) {
  QInputDialog dialog(&form_);
  dialog.setWindowTitle(FromEngine(caption));
  dialog.setLabelText(FromEngine(prompt));
  dialog.setTextValue(FromEngine(initial));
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
  return dialog.exec() == QDialog::Accepted ? ToEngine(dialog.textValue()) : initial;
}

void FormHost::SetProgressRange(std::int64_t maximum) {
  maximum_ = std::max<std::int64_t>(maximum, 0);
  form_.ProgressBar1->setRange(0, int(std::min<std::int64_t>(maximum_, std::numeric_limits<int>::max())));
}

void FormHost::SetProgressPosition(std::int64_t position) {
  position_ = position;
  ShowProgress();
}

void FormHost::ShowProgress() {
  // A range beyond what the bar holds is shown in proportion.
  const std::int64_t shown = maximum_ <= std::numeric_limits<int>::max()
                                 ? position_
                                 : position_ * std::numeric_limits<int>::max() / maximum_;
  form_.ProgressBar1->setValue(int(std::min<std::int64_t>(shown, form_.ProgressBar1->maximum())));
}

void FormHost::SetProgressVisible(bool visible) { form_.ProgressBar1->setVisible(visible); }

void FormHost::PumpEvents() {
  if (pumpClock_.isValid() && pumpClock_.elapsed() < kPumpEveryMs) return;
  pumpClock_.start();
  ShowProgress();
  QCoreApplication::processEvents();
}

void FormHost::UpdateSentGroupText(const std::string& text) { form_.Edit12->setText(FromEngine(text)); }

bool FormHost::LoadPreview(const std::string& path) { return form_.Form2->LoadPreview(path); }

void FormHost::ShowPreview(const std::string& caption) { form_.Form2->ShowPreview(FromEngine(caption)); }

void FormHost::ShowFailure(const std::string& message) { ShowGeneralError(FromEngine(message)); }

}  // namespace tarvelo::ui
