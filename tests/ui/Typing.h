#pragma once
// Typing into a window's control in tests, one character at a time, as a keyboard with those keys
// would (QTest::keyClicks takes only the keys of an ASCII keyboard).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace tarvelo::test {

inline void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace tarvelo::test
