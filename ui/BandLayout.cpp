#include "BandLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace tarvelo::ui {
namespace {

// The height `item` wants at `width`; none for a hidden widget.
int HeightAt(const QLayoutItem* item, int width) {
  if (item == nullptr || item->isEmpty()) return 0;
  const int wanted = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
  return std::max(wanted, item->minimumSize().height());
}

}  // namespace

BandLayout::BandLayout(QWidget* parent) : QLayout(parent) {}

BandLayout::~BandLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void BandLayout::AddBand(QWidget* left, QWidget* right) {
  addChildWidget(left);
  if (right != nullptr) addChildWidget(right);
  bands_.push_back({new QWidgetItem(left), right != nullptr ? new QWidgetItem(right) : nullptr});
  invalidate();
}

void BandLayout::addItem(QLayoutItem* item) { bands_.push_back({item, nullptr}); }

int BandLayout::count() const {
  int n = 0;
  for (const Band& band : bands_) n += band.right != nullptr ? 2 : 1;
  return n;
}

QLayoutItem* BandLayout::itemAt(int index) const {
  for (const Band& band : bands_) {
    if (index == 0) return band.left;
    if (band.right != nullptr && index == 1) return band.right;
    index -= band.right != nullptr ? 2 : 1;
  }
  return nullptr;
}

QLayoutItem* BandLayout::takeAt(int index) {
  for (auto band = bands_.begin(); band != bands_.end(); ++band) {
    QLayoutItem* taken = nullptr;
    if (index == 0) {
      taken = band->left;
      band->left = band->right;
      band->right = nullptr;
    } else if (band->right != nullptr && index == 1) {
      taken = band->right;
      band->right = nullptr;
    }
    if (taken != nullptr) {
      if (band->left == nullptr) bands_.erase(band);
      invalidate();
      return taken;
    }
    index -= band->right != nullptr ? 2 : 1;
  }
  return nullptr;
}

Qt::Orientations BandLayout::expandingDirections() const { return Qt::Horizontal; }

bool BandLayout::hasHeightForWidth() const { return true; }

int BandLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

int BandLayout::HorizontalGap() const {
  if (spacing() >= 0) return spacing();
  const QWidget* parent = parentWidget();
  return parent != nullptr ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent) : 6;
}

int BandLayout::VerticalGap() const {
  if (spacing() >= 0) return spacing();
  const QWidget* parent = parentWidget();
  return parent != nullptr ? parent->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, parent) : 6;
}

bool BandLayout::SideBySideAt(int width) const {
  int left = 0;
  int right = 0;
  int whole = 0;
  for (const Band& band : bands_) {
    if (band.right == nullptr) {
      whole = std::max(whole, band.left->minimumSize().width());
      continue;
    }
    left = std::max(left, band.left->minimumSize().width());
    right = std::max(right, band.right->minimumSize().width());
  }
  return width >= std::max(left + HorizontalGap() + right, whole);
}

BandLayout::Columns BandLayout::ColumnsAt(int width) const {
  Columns least{0, 0};
  Columns wanted{0, 0};
  for (const Band& band : bands_) {
    if (band.right == nullptr) continue;
    least.left = std::max(least.left, band.left->minimumSize().width());
    least.right = std::max(least.right, band.right->minimumSize().width());
    wanted.left = std::max(wanted.left, band.left->sizeHint().width());
    wanted.right = std::max(wanted.right, band.right->sizeHint().width());
  }
  // The room is shared as the columns' wishes are, neither column below its least width.
  const int room = width - HorizontalGap();
  const int total = std::max(wanted.left + wanted.right, 1);
  Columns columns;
  columns.left = std::max(least.left, int(qint64(room) * wanted.left / total));
  columns.right = room - columns.left;
  if (columns.right < least.right) {
    columns.right = least.right;
    columns.left = room - columns.right;
  }
  return columns;
}

int BandLayout::Arrange(const QRect& rect, bool place) const {
  const QMargins margins = contentsMargins();
  const QRect inner = rect.marginsRemoved(margins);
  const bool sideBySide = SideBySideAt(inner.width());
  const Columns columns = ColumnsAt(inner.width());
  const int gap = VerticalGap();
  int y = inner.top();
  bool first = true;
  const auto put = [&](QLayoutItem* item, int x, int width, int height) {
    if (place) item->setGeometry(QRect(x, y, width, height));
  };
  // Items one above the other at the full width.
  const auto stack = [&](QLayoutItem* item) {
    if (item == nullptr || item->isEmpty()) return;
    if (!first) y += gap;
    first = false;
    const int height = HeightAt(item, inner.width());
    put(item, inner.left(), inner.width(), height);
    y += height;
  };
  for (const Band& band : bands_) {
    if (band.right == nullptr || !sideBySide) {
      stack(band.left);
      stack(band.right);
      continue;
    }
    const int height = std::max(HeightAt(band.left, columns.left), HeightAt(band.right, columns.right));
    if (height == 0) continue;
    if (!first) y += gap;
    first = false;
    put(band.left, inner.left(), columns.left, height);
    put(band.right, inner.left() + columns.left + HorizontalGap(), columns.right, height);
    y += height;
  }
  return y - inner.top() + margins.top() + margins.bottom();
}

QSize BandLayout::minimumSize() const {
  int width = 0;
  for (const Band& band : bands_) {
    width = std::max(width, band.left->minimumSize().width());
    if (band.right != nullptr) width = std::max(width, band.right->minimumSize().width());
  }
  const QMargins margins = contentsMargins();
  // The least height is the one side by side, at the width the bands want.
  return QSize(width + margins.left() + margins.right(), heightForWidth(sizeHint().width()));
}

QSize BandLayout::sizeHint() const {
  int sides = 0;
  int whole = 0;
  int left = 0;
  int right = 0;
  for (const Band& band : bands_) {
    if (band.right == nullptr) {
      whole = std::max(whole, band.left->sizeHint().width());
      continue;
    }
    left = std::max(left, band.left->sizeHint().width());
    right = std::max(right, band.right->sizeHint().width());
  }
  sides = left + HorizontalGap() + right;
  const QMargins margins = contentsMargins();
  const int width = std::max(sides, whole) + margins.left() + margins.right();
  return QSize(width, heightForWidth(width));
}

void BandLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

}  // namespace tarvelo::ui
