#pragma once
// A layout of bands from top to bottom: a band is two widgets side by side, or one across the
// whole width. Where the width is too small for the two columns, each band's widgets stand one
// above the other instead, so that nothing needs a horizontal scroll bar.

#include <QLayout>

#include <vector>

namespace tarvelo::ui {

class BandLayout : public QLayout {
 public:
  explicit BandLayout(QWidget* parent);
  ~BandLayout() override;

  // Adds a band below the others: `left` and `right` side by side, or `left` alone across the width.
  void AddBand(QWidget* left, QWidget* right = nullptr);

  // Whether a width (inside the margins) leaves room for the two columns side by side.
  bool SideBySideAt(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct Band {
    QLayoutItem* left;
    QLayoutItem* right;  // none: `left` spans the width
  };
  struct Columns {
    int left;
    int right;
  };

  int HorizontalGap() const;
  int VerticalGap() const;
  // The widths of the two columns inside a width of `width`.
  Columns ColumnsAt(int width) const;
  // Places the bands inside `rect` (or only measures them, with `place` false); the height they take.
  int Arrange(const QRect& rect, bool place) const;

  std::vector<Band> bands_;
};

}  // namespace tarvelo::ui
