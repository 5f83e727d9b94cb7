// The main window's layout: how it fits a laptop's screen at each scale factor under a window
// manager, the bands it stands its boxes in, its keyboard accelerators, the names a screen reader
// says, and the size it remembers.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

#include "BandLayout.h"
#include "ModalCloser.h"
#include "ShownWindow.h"
#include "TestFiles.h"
#include "SettingsStore.h"
#include "Unit1.h"
#include "Unit3.h"

namespace tarvelo {
namespace {

using test::ModalCloser;
using test::TempDir;

class WindowTest : public test::ShownWindowTest {
 protected:
  QScrollArea* Scroll() const { return form.findChild<QScrollArea*>("ScrollArea"); }
};

// Where `widget` stands in `ancestor`'s coordinates.
QRect PlaceIn(const QWidget* widget, const QWidget* ancestor) {
  return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

struct ScreenCase {
  std::string name;
  double scale;
  int panel;  // a desktop panel along the screen's bottom, in the screen's pixels
  bool sideBySide;
};

class WindowFitTest : public WindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WindowFitTest, LiesOnALaptopsScreenScrollingOnlyUpAndDown) {
  // A 1366x768 screen in the window system's pixels at the scale factor, and a frame of a title bar
  // of 37 pixels and borders of 8 (GNOME's and Windows' are this large; openbox's are smaller).
  const double scale = GetParam().scale;
  const QRect available(0, 0, int(1366 / scale), int((768 - GetParam().panel) / scale));
  const auto logical = [scale](int pixels) { return int(std::ceil(pixels / scale)); };
  const QMargins frame(logical(8), logical(37), logical(8), logical(8));
  form.PlaceOn(available, frame);
  QApplication::processEvents();

  EXPECT_TRUE(available.contains(form.geometry().marginsAdded(frame)))
      << form.width() << "x" << form.height() << " in " << available.width() << "x" << available.height();
  QScrollArea* scroll = Scroll();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_LE(form.Content->width(), scroll->viewport()->width());
  for (const QWidget* control : form.Content->findChildren<QWidget*>()) {
    if (!control->isVisible()) continue;
    const QRect place = PlaceIn(control, form.Content);
    EXPECT_TRUE(place.left() >= 0 && place.right() < form.Content->width()) << control->objectName().toStdString();
  }
  // The buttons below the scrolling content, wholly in the window.
  for (const QWidget* button : {static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.Button2),
                                static_cast<QWidget*>(form.Button3), static_cast<QWidget*>(form.ProgressBar1)}) {
    const QRect place = PlaceIn(button, &form);
    EXPECT_TRUE(form.rect().contains(place)) << button->objectName().toStdString();
    EXPECT_GT(place.top(), PlaceIn(scroll, &form).bottom()) << button->objectName().toStdString();
  }
  // The contest's box beside the header's where there is room, else below it.
  const QRect header = PlaceIn(form.GroupBox4, form.Content);
  const QRect contest = PlaceIn(form.GroupBox1, form.Content);
  EXPECT_EQ(contest.left() > header.right(), GetParam().sideBySide);
  EXPECT_EQ(contest.top() > header.bottom(), !GetParam().sideBySide);
  // The content's last control comes into view when Tab reaches it.
  form.Edit17->setFocus();
  QTest::keyClick(form.Edit17, Qt::Key_Tab);
  ASSERT_TRUE(form.Button5->hasFocus());
  EXPECT_TRUE(scroll->viewport()->rect().contains(PlaceIn(form.Button5, scroll->viewport())));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowFitTest,
                         ::testing::Values(ScreenCase{"Scale100", 1.0, 0, true}, ScreenCase{"Scale150", 1.5, 0, true},
                                           ScreenCase{"Scale200", 2.0, 0, false},
                                           ScreenCase{"Scale200WithAPanel", 2.0, 48, false}),
                         [](const auto& info) { return info.param.name; });

TEST(BandLayoutTest, ABandsWidgetsStandSideBySideWhereTheyFitElseOneAboveTheOther) {
  QWidget holder;
  auto* bands = new ui::BandLayout(&holder);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(10);
  std::map<std::string, QWidget*> boxes;
  for (const char* name : {"left", "right", "whole"}) {
    boxes[name] = new QWidget;
    boxes[name]->setMinimumSize(100, 50);
  }
  boxes["right"]->setMinimumSize(150, 80);
  boxes["whole"]->setMinimumSize(200, 30);
  bands->AddBand(boxes["left"], boxes["right"]);
  bands->AddBand(boxes["whole"]);

  // 100 + 10 + 150 fit in 260: side by side, the band as high as its higher widget.
  EXPECT_TRUE(bands->SideBySideAt(260));
  holder.resize(300, bands->heightForWidth(300));
  bands->setGeometry(holder.rect());
  EXPECT_EQ(bands->heightForWidth(300), 80 + 10 + 30);
  EXPECT_EQ(boxes["left"]->geometry().top(), boxes["right"]->geometry().top());
  EXPECT_EQ(boxes["left"]->height(), 80);
  EXPECT_EQ(boxes["right"]->geometry().left(), boxes["left"]->geometry().right() + 1 + 10);
  EXPECT_EQ(boxes["right"]->geometry().right(), 299);
  EXPECT_EQ(boxes["whole"]->geometry(), QRect(0, 90, 300, 30));

  // In 259 they do not: one above the other, each across the width.
  EXPECT_FALSE(bands->SideBySideAt(259));
  EXPECT_EQ(bands->heightForWidth(259), 50 + 10 + 80 + 10 + 30);
  bands->setGeometry(QRect(0, 0, 259, 180));
  EXPECT_EQ(boxes["left"]->geometry(), QRect(0, 0, 259, 50));
  EXPECT_EQ(boxes["right"]->geometry(), QRect(0, 60, 259, 80));
  EXPECT_EQ(boxes["whole"]->geometry(), QRect(0, 150, 259, 30));
  EXPECT_EQ(bands->minimumSize().width(), 200);
}

// The Alt+letter of each box title: the focus goes into the box.
struct BoxKeyCase {
  std::string name;
  Qt::Key key;
  QString focused;  // the control's name
};

class BoxKeyTest : public WindowTest, public ::testing::WithParamInterface<BoxKeyCase> {};

TEST_P(BoxKeyTest, AltAndTheUnderlinedLetterOfABoxPutsTheFocusIntoIt) {
  form.Button3->setFocus();
  QTest::keyClick(&form, GetParam().key, Qt::AltModifier);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxKeyTest,
                         ::testing::Values(BoxKeyCase{"Header", Qt::Key_H, "Edit2"},
                                           BoxKeyCase{"ContestName", Qt::Key_N, "ComboBox1"},
                                           BoxKeyCase{"Category", Qt::Key_C, "ComboBox2"},
                                           BoxKeyCase{"ModeOption", Qt::Key_M, "RadioButton7"},
                                           BoxKeyCase{"GroupSent", Qt::Key_S, "RadioButton2"},
                                           BoxKeyCase{"GroupReceived", Qt::Key_R, "RadioButton5"},
                                           BoxKeyCase{"SerialFormat", Qt::Key_F, "RadioButton3"},
                                           BoxKeyCase{"AdifFile", Qt::Key_A, "Edit1"},
                                           BoxKeyCase{"ContestPeriod", Qt::Key_P, "Edit15"},
                                           BoxKeyCase{"QsoLine", Qt::Key_Q, "Button5"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowTest, AltAndTheUnderlinedLetterPressesAButton) {
  int picked = 0;
  int layoutsPicked = 0;
  form.PickFile = [&](QWidget*, const QString&) {
    ++picked;
    return QString();
  };
  form.PickLayoutFile = [&](QWidget*, const QString&) {
    ++layoutsPicked;
    return QString();
  };
  // A button pressed by its letter shows itself pressed a moment before it acts.
  const auto press = [this](Qt::Key key, const std::function<bool()>& done) {
    form.activateWindow();  // again after a box
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, key, Qt::AltModifier);
    return QTest::qWaitFor(done);
  };
  EXPECT_TRUE(press(Qt::Key_B, [&] { return picked == 1; }));
  EXPECT_TRUE(press(Qt::Key_L, [&] { return layoutsPicked == 1; }));
  ModalCloser closer;
  ASSERT_TRUE(press(Qt::Key_I, [&] { return closer.boxes.size() == 1; }));
  EXPECT_EQ(closer.boxes[0].caption, "Information");
  // Generate, which refuses the empty call.
  ASSERT_TRUE(press(Qt::Key_G, [&] { return closer.boxes.size() == 2; }));
  EXPECT_EQ(closer.boxes[1].text, "Used call is required!");
  EXPECT_TRUE(press(Qt::Key_X, [&] { return !form.isVisible(); }));
}

TEST_F(WindowTest, NoTwoCaptionsShareTheirUnderlinedLetter) {
  ChooseContest("ARRL-SS-CW");  // the parts box too
  std::map<QChar, std::vector<std::string>> holders;
  const auto note = [&holders](const QString& text, const QObject* holder) {
    const qsizetype at = text.indexOf('&');
    if (at >= 0 && at + 1 < text.size()) holders[text.at(at + 1).toLower()].push_back(holder->objectName().toStdString());
  };
  for (const QGroupBox* box : form.findChildren<QGroupBox*>()) note(box->title(), box);
  for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) note(button->text(), button);
  for (const QLabel* label : form.findChildren<QLabel*>()) note(label->text(), label);
  EXPECT_GE(holders.size(), 16u);
  for (const auto& [letter, names] : holders) EXPECT_EQ(names.size(), 1u) << QString(letter).toStdString() << ": " << names[0];
}

TEST_F(WindowTest, EveryControlTabReachesHasANameOfItsOwnForScreenReaders) {
  ChooseContest("ARRL-SS-CW");
  form.Edit2->setFocus();
  std::map<QString, std::string> names;
  for (int i = 0; i < 80; ++i) {
    QWidget* control = QApplication::focusWidget();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr) << control->objectName().toStdString();
    const QString name = accessible->text(QAccessible::Name);
    EXPECT_FALSE(name.trimmed().isEmpty()) << control->objectName().toStdString();
    const auto [at, added] = names.emplace(name, control->objectName().toStdString());
    EXPECT_TRUE(added) << control->objectName().toStdString() << " and " << at->second << " are both \""
                       << name.toStdString() << "\"";
    QTest::keyClick(control, Qt::Key_Tab);
    if (QApplication::focusWidget() == form.Edit2) break;
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form.findChild<QLineEdit*>("SentPart_ck"))->text(QAccessible::Name),
            "Sent ck");
}

enum class Kept { AsLeft, Shrunk, None };

struct KeptSizeCase {
  std::string name;
  QVariant kept;
  Kept start;
};

class KeptSizeTest : public ::testing::TestWithParam<KeptSizeCase> {};

TEST_P(KeptSizeTest, TheWindowStartsAtTheSizeItHadWhenItWasLeftWithinTheScreen) {
  TempDir dir;
  const QString path = QString::fromStdString((dir.path() / "tarvelo.conf").string());
  {
    ui::SettingsStore settings(path);
    TForm1 first;
    first.UseSettings(&settings);
    first.SaveSettings();
  }
  {
    ui::SettingsStore edited(path);
    ASSERT_TRUE(edited.Load());
    edited.SetValue("window/size", GetParam().kept);
    ASSERT_TRUE(edited.Save());
  }
  const TForm1 fresh;
  ui::SettingsStore settings(path);
  TForm1 form;
  form.UseSettings(&settings);
  const QRect available = form.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(form.geometry()));
  switch (GetParam().start) {
    case Kept::AsLeft: EXPECT_EQ(form.size(), GetParam().kept.toSize()); break;
    case Kept::Shrunk: EXPECT_TRUE(form.width() < GetParam().kept.toSize().width() && form.height() < GetParam().kept.toSize().height()); break;
    case Kept::None: EXPECT_EQ(form.size(), fresh.size()); break;
  }
  // What is kept next is the size the window has now.
  form.resize(form.minimumSize() + QSize(10, 20));
  form.SaveSettings();
  ui::SettingsStore kept(path);
  ASSERT_TRUE(kept.Load());
  EXPECT_EQ(kept.Value("window/size").toSize(), form.minimumSize() + QSize(10, 20));
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptSizeTest,
                         ::testing::Values(KeptSizeCase{"AsLeft", QSize(700, 500), Kept::AsLeft},
                                           KeptSizeCase{"LargerThanTheScreen", QSize(3000, 2000), Kept::Shrunk},
                                           KeptSizeCase{"NoSize", QVariant("large"), Kept::None}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo
