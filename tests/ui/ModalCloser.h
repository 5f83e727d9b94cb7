#pragma once
// Answers the modal boxes and dialogs that a test's actions open, and records what they showed.

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace tarvelo::test {

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QRect frame;   // where the box stands
  QRect screen;  // the room its screen has
};

class ModalCloser {
 public:
  ModalCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }

  std::vector<SeenBox> boxes;
  std::deque<QString> answers;                 // texts for input dialogs; none: Cancel
  std::function<void(const SeenBox&)> onBox;   // runs while a message box is open

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->frameGeometry(),
                       box->screen()->availableGeometry()});
      if (onBox) onBox(boxes.back());
      box->accept();
    } else if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
      if (answers.empty()) {
        dialog->reject();
      } else {
        dialog->setTextValue(answers.front());
        answers.pop_front();
        dialog->accept();
      }
    }
  }

  QTimer timer_;
};

}  // namespace tarvelo::test
