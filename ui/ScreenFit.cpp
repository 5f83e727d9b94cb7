#include "ScreenFit.h"

#include <algorithm>

namespace tarvelo::ui {
namespace {

QSize Bounded(QSize wanted, const QRect& available) { return wanted.boundedTo(available.size()); }

// `rect` moved the least distance that puts it inside `available`; it is no larger than that.
QRect Inside(QRect rect, const QRect& available) {
  rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() - rect.width() + 1));
  rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() - rect.height() + 1));
  return rect;
}

}  // namespace

QRect CenteredOn(QSize wanted, const QRect& available) {
  QRect rect(QPoint(0, 0), Bounded(wanted, available));
  rect.moveCenter(available.center());
  return Inside(rect, available);
}

QRect Beside(const QRect& main, QSize wanted, const QRect& available) {
  const QSize size = Bounded(wanted, available);
  const QRect right(QPoint(main.right() + 1, main.top()), size);
  if (right.right() <= available.right()) return Inside(right, available);
  const QRect left(QPoint(main.left() - size.width(), main.top()), size);
  if (left.left() >= available.left()) return Inside(left, available);
  // Over it, from the screen's edge on the side with more room, so that the least of it is hidden.
  const bool rightHasMore = available.right() - main.right() >= main.left() - available.left();
  return Inside(rightHasMore ? right : left, available);
}

}  // namespace tarvelo::ui
