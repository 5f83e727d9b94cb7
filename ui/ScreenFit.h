#pragma once
// Where the windows go on a screen: wholly on its available area, never larger than it.

#include <QRect>
#include <QSize>

namespace tarvelo::ui {

// A window of `wanted` size (shrunk to the available area where it is larger) in the middle of
// `available`.
QRect CenteredOn(QSize wanted, const QRect& available);

// A second window of `wanted` size (shrunk likewise) beside `main`: to its right where there is
// room, else to its left, else over it from the screen's edge on the side with more room; always
// wholly inside `available`.
QRect Beside(const QRect& main, QSize wanted, const QRect& available);

}  // namespace tarvelo::ui
