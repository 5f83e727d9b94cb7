#include "GeneralErrorBox.h"

#include <QMessageBox>

#include <exception>

#include "TextCodec.h"

namespace tarvelo::ui {

QString WithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar('.')) return message + '.';
  return message;
}

void ShowGeneralError(const QString& message) {
  QMessageBox box(QMessageBox::Critical, "Tarvelo", WithFullStop(Visible(message)), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

bool TarveloApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    ShowGeneralError(FromEngine(failure.what()));
  } catch (...) {
    ShowGeneralError("Unknown failure");
  }
  return false;
}

}  // namespace tarvelo::ui
