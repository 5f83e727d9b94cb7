#pragma once
// The program's general error box, and the application that shows every uncaught failure in it.

#include <QApplication>
#include <QString>

namespace tarvelo::ui {

// The message as the box shows it: a full stop added when it ends in a character after ".".
QString WithFullStop(const QString& message);

// A modal box with the error icon, one OK button and the caption "Tarvelo".
void ShowGeneralError(const QString& message);

// Shows a failure that no handler caught in the general error box; the event loop goes on.
class TarveloApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tarvelo::ui
