// The window a contester keeps: what it remembers, how it fits the screen, where the focus goes,
// how files are chosen, and that its texts become the same bytes as tarvelo-convert's.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "CommandLine.h"
#include "ModalCloser.h"
#include "ShownWindow.h"
#include "Typing.h"
#include "RunBoxes.h"
#include "ScreenFit.h"
#include "SettingsStore.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "Unit3.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Windows1250.h"

namespace tarvelo {
namespace {

using test::ModalCloser;
using test::Type;
using test::ReadBytes;
using test::TempDir;

class StationTest : public test::ShownWindowTest {
 protected:
  // A settings file of the test's own, never the user's.
  std::unique_ptr<ui::SettingsStore> Settings() const {
    return std::make_unique<ui::SettingsStore>(QString::fromStdString((dir.path() / "tarvelo.conf").string()));
  }
  // The value that the settings file holds under `key`.
  QVariant Kept(const QString& key) const {
    auto settings = Settings();
    EXPECT_TRUE(settings->Load());
    return settings->Value(key);
  }

  TempDir dir;
};

TEST_F(StationTest, TheStationIsRememberedFromOneStartToTheNext) {
  auto settings = Settings();
  form.UseSettings(settings.get());
  form.Edit2->setText("DL1ABC");
  form.Edit3->setText("DARC");
  form.Edit4->setText("J\u00d6RG");
  form.Edit6->setText("HAUPTSTR. 1");
  form.Edit9->setText("DL1ABC DL2XYZ");
  form.Edit10->setText("12345");
  form.Memo1->setPlainText("one log only");
  ChooseContest("CQ-WW-RTTY");
  form.ComboBox4->setCurrentIndex(form.ComboBox4->findText("QRP"));
  form.ComboBox6->setCurrentIndex(form.ComboBox6->findText("EMA  - Eastern Massachusetts"));
  form.ComboBox9->setCurrentIndex(form.ComboBox9->findText("12-HOURS"));
  form.Edit11->setText("SRX");
  form.Edit13->setText("STATE");
  form.RadioButton1->setChecked(true);
  form.CheckBox1->setChecked(true);
  form.Edit12->setText("101");
  form.RadioButton10->setChecked(true);
  form.RadioButton8->setChecked(true);
  form.Edit15->setText("2024-09-28 00:00");
  form.otherContest_ = "MY SPRINT";
  form.lastFolder_ = "/home/ham/logs";
  form.SaveSettings();

  TForm1 next;
  next.UseSettings(settings.get());
  EXPECT_EQ(next.Edit2->text(), "DL1ABC");
  EXPECT_EQ(next.Edit3->text(), "DARC");
  EXPECT_EQ(next.Edit4->text(), "J\u00d6RG");
  EXPECT_EQ(next.Edit6->text(), "HAUPTSTR. 1");
  EXPECT_EQ(next.Edit9->text(), "DL1ABC DL2XYZ");
  EXPECT_EQ(next.Edit10->text(), "0");  // the claimed score and the soapbox belong to one log
  EXPECT_EQ(next.Memo1->toPlainText(), "");
  EXPECT_EQ(next.ComboBox1->currentText(), "CQ-WW-RTTY");
  EXPECT_FALSE(next.Edit13->isHidden());
  EXPECT_EQ(next.ComboBox4->currentText(), "QRP");
  EXPECT_EQ(next.ComboBox6->currentText(), "EMA  - Eastern Massachusetts");
  EXPECT_EQ(next.ComboBox9->currentText(), "12-HOURS");
  EXPECT_EQ(next.Edit11->text(), "SRX");
  EXPECT_EQ(next.Edit13->text(), "STATE");
  EXPECT_TRUE(next.RadioButton1->isChecked());
  EXPECT_TRUE(next.RadioButton6->isChecked());
  EXPECT_TRUE(next.CheckBox1->isChecked());
  EXPECT_EQ(next.Edit12->text(), "101");
  EXPECT_TRUE(next.RadioButton10->isChecked());
  EXPECT_TRUE(next.RadioButton8->isChecked());
  EXPECT_EQ(next.Edit15->text(), "2024-09-28 00:00");
  EXPECT_EQ(next.otherContest_, "MY SPRINT");
  EXPECT_EQ(next.lastFolder_, "/home/ham/logs");
}

TEST_F(StationTest, APartsLineALayoutFileAndTheLineChoicesAreRemembered) {
  const std::string layout = dir.Write("club.toml", "contest = [{ name = \"CLUB-SPRINT\" }]\n"
                                                    "sent = [{ label = \"name\", width = 8, text = \"\" }]\n"
                                                    "received = [{ label = \"name\", width = 8, fields = \"NAME\" }]\n");
  auto settings = Settings();
  form.UseSettings(settings.get());
  ChooseContest("ARRL-SS-CW");
  form.PartRows[1].edit->setText("A");  // the sent precedence
  ChooseContest("CQ-WW-CW");
  form.Edit18->setText("RUN_TX");
  ASSERT_TRUE(form.LoadLayout(QString::fromStdString(layout)));
  form.PartRows[0].edit->setText("JOE");
  form.SaveSettings();

  TForm1 next;
  next.UseSettings(settings.get());
  EXPECT_EQ(next.ComboBox1->currentText(), "CLUB-SPRINT");
  ASSERT_EQ(next.PartRows.size(), 2u);
  EXPECT_EQ(next.PartRows[0].edit->text(), "JOE");
  EXPECT_EQ(next.Edit18->text(), "RUN_TX");
  next.ComboBox1->setCurrentIndex(next.ComboBox1->findText("ARRL-SS-SSB"));
  next.ComboBox1Change();
  EXPECT_EQ(next.PartRows[1].edit->text(), "A");
}

struct DamagedCase {
  std::string name;
  std::string text;  // the settings file
};

class DamagedSettingsTest : public StationTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettingsTest, LeaveTheWindowAsItStarts) {
  std::filesystem::remove(dir.path() / "tarvelo.conf");
  dir.Write("tarvelo.conf", GetParam().text);
  auto settings = Settings();
  TForm1 next;
  next.UseSettings(settings.get());
  EXPECT_EQ(next.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(next.ComboBox2->currentText(), "SINGLE-OP");
  EXPECT_EQ(next.ComboBox6->currentText(), "DX   - outside USA and Canada");
  EXPECT_TRUE(next.RadioButton2->isChecked());
  EXPECT_TRUE(next.RadioButton7->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsTest,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"Binary", std::string("\x00\xff\x01[[[=\n\x7f", 10)},
                      DamagedCase{"ForeignProgram", "[General]\nfoo=bar\ncontest%2Fname=CQ-WW-CW\n"},
                      DamagedCase{"AnotherFormat", "[General]\nformat=2\n[contest]\nname=CQ-WW-CW\n[category]\noperator=MULTI-OP\n"},
                      DamagedCase{"ChoicesOnePastTheirLists",
                                  "[General]\nformat=1\n[exchange]\nsentSource=3\nreceivedSource=2\nserialFormat=3\n"
                                  "modeOption=2\n"},
                      DamagedCase{"ValuesThatFitNothing",
                                  "[General]\nformat=1\n[contest]\nname=NO SUCH CONTEST\n[category]\noperator=42\n"
                                  "location=XX\n[exchange]\nsentSource=7\nmodeOption=-1\nserialFormat=abc\n"}),
    [](const auto& info) { return info.param.name; });

struct RefusalFocusCase {
  std::string name;
  std::function<void(TForm1&)> change;
  std::string control;  // the object name of the control that gets the focus
};

class RefusalFocusTest : public StationTest, public ::testing::WithParamInterface<RefusalFocusCase> {};

TEST_P(RefusalFocusTest, PutsTheCursorWhereTheFaultIs) {
  const std::string source = dir.Write("log.adi", "x\r\n<eoh>\r\n");
  form.Edit1->setText(QString::fromStdString(source));
  form.Edit2->setText("X1Y");
  ChooseContest("IARU-HF");
  GetParam().change(form);
  form.Edit9->setFocus();
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Error");
  ASSERT_NE(form.focusWidget(), nullptr);  // the window's focus, active again or not
  EXPECT_EQ(form.focusWidget()->objectName().toStdString(), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalFocusTest,
    ::testing::Values(
        RefusalFocusCase{"NoCall", [](TForm1& f) { f.Edit2->clear(); }, "Edit2"},
        RefusalFocusCase{"CallWithABlankInside", [](TForm1& f) { f.Edit2->setText("X1 Y"); }, "Edit2"},
        RefusalFocusCase{"SentFieldName",
                         [](TForm1& f) {
                           f.RadioButton9->setChecked(true);
                           f.Edit14->clear();
                         },
                         "Edit14"},
        RefusalFocusCase{"ReceivedFieldName", [](TForm1& f) { f.RadioButton6->setChecked(true); }, "Edit11"},
        RefusalFocusCase{"NoContest", [](TForm1& f) { f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("")); }, "ComboBox1"},
        RefusalFocusCase{"NoClaimedScore", [](TForm1& f) { f.Edit10->clear(); }, "Edit10"},
        RefusalFocusCase{"PeriodStart", [](TForm1& f) { f.Edit15->setText("tomorrow"); }, "Edit15"},
        RefusalFocusCase{"PartRow",
                         [](TForm1& f) {
                           f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("NAQP-SSB"));
                           f.ComboBox1Change();
                           f.PartRows.back().edit->setText("@");
                         },
                         "ReceivedPart_qth"},
        RefusalFocusCase{"PeriodEnd", [](TForm1& f) { f.Edit16->setText("2024-13-01 00:00"); }, "Edit16"},
        RefusalFocusCase{"NoSourceFile", [](TForm1& f) { f.Edit1->clear(); }, "Button4"},
        RefusalFocusCase{"MissingSourceFile", [](TForm1& f) { f.Edit1->setText("/no/such/log.adi"); }, "Button4"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StationTest, AfterARunTheFocusIsOnGenerateAndTheFolderIsRemembered) {
  const std::string source = dir.Write("log.adi", "x\r\n<eoh>\r\n");
  form.Edit1->setText(QString::fromStdString(source));
  form.Edit2->setText("X1Y");
  ChooseContest("IARU-HF");
  auto settings = Settings();
  form.UseSettings(settings.get());
  form.Edit2->setText("X1Y");
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(form.focusWidget(), form.Button1);
  EXPECT_EQ(form.lastFolder_, QString::fromStdString(dir.path().string()));
  EXPECT_EQ(Kept("station/call").toString(), "X1Y");  // saved after a completed run
}

TEST_F(StationTest, APathTypedIntoTheBoxIsTheSourceAndEnterGenerates) {
  const std::string source = dir.Write("Typed.ADIF", "x\r\n<eoh>\r\n");
  form.Edit2->setText("X1Y");
  ChooseContest("IARU-HF");
  form.Edit1->setFocus();
  QTest::keyClicks(form.Edit1, QString::fromStdString(source));
  EXPECT_EQ(form.BuildOptions().SourceFile, source);
  ModalCloser closer;
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "x1y.log"));
}

// Drops `urls` on `target` as a file manager would; whether the drop was taken.
bool Drop(QWidget* target, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

TEST_F(StationTest, AnAdifFileDroppedAnywhereBecomesTheSource) {
  form.Edit1->setText("/earlier/log.adi");
  for (QWidget* target : std::initializer_list<QWidget*>{&form, form.Edit4, form.Memo1->viewport(), form.Edit1}) {
    SCOPED_TRACE(target->objectName().toStdString());
    const QString path = "/logs/" + target->objectName() + ".AdIf";
    EXPECT_TRUE(Drop(target, {QUrl::fromLocalFile(path)}));
    EXPECT_EQ(form.Edit1->text(), path);
  }
  EXPECT_FALSE(Drop(&form, {QUrl::fromLocalFile("/logs/notes.txt")}));
  EXPECT_FALSE(Drop(&form, {QUrl::fromLocalFile("/a.adi"), QUrl::fromLocalFile("/b.adi")}));
  EXPECT_EQ(form.Edit4->text(), "");  // no path typed into a field
}

TEST(AdifFileFilterTest, OffersEverySpellingOfTheEndingsThenAllFiles) {
  const QString filter = ui::AdifFileFilter();
  EXPECT_TRUE(filter.startsWith("ADIF files (*.adi "));
  EXPECT_TRUE(filter.endsWith(");;All files (*)"));
  for (const QString pattern : {"*.adi", "*.ADI", "*.Adi", "*.adif", "*.ADIF", "*.aDiF"}) {
    EXPECT_TRUE(filter.contains(pattern + " ") || filter.contains(pattern + ")")) << pattern.toStdString();
  }
  EXPECT_TRUE(ui::IsAdifFileName("/x/Log.ADIF"));
  EXPECT_FALSE(ui::IsAdifFileName("/x/log.adix"));
}

struct ScreenCase {
  std::string name;
  QSize screen;  // physical pixels
  double scale;
};

class ScreenFitTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFitTest, BothWindowsLieWhollyOnTheScreen) {
  // The available area in the window system's pixels, less a panel of 40 pixels at the bottom.
  const QSize logical(int(GetParam().screen.width() / GetParam().scale),
                      int(GetParam().screen.height() / GetParam().scale) - 40);
  const QRect available(QPoint(0, 0), logical);
  const QRect main = ui::CenteredOn(QSize(706 + 16, 584 + 40), available);
  EXPECT_TRUE(available.contains(main)) << main.x() << "," << main.y() << " " << main.width() << "x" << main.height();
  const QRect preview = ui::Beside(main, QSize(815 + 16, 473 + 40), available);
  EXPECT_TRUE(available.contains(preview));
  EXPECT_LE(preview.width(), available.width());
  // Beside the main window where there is room for it.
  if (available.width() - main.right() - 1 >= 815 + 16) {
    EXPECT_EQ(preview.left(), main.right() + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenFitTest,
                         ::testing::Values(ScreenCase{"Laptop100", {1366, 768}, 1.0},
                                           ScreenCase{"Laptop125", {1366, 768}, 1.25},
                                           ScreenCase{"Laptop150", {1366, 768}, 1.5},
                                           ScreenCase{"Laptop200", {1366, 768}, 2.0},
                                           ScreenCase{"FullHd100", {1920, 1080}, 1.0},
                                           ScreenCase{"FullHd125", {1920, 1080}, 1.25},
                                           ScreenCase{"FullHd150", {1920, 1080}, 1.5},
                                           ScreenCase{"FullHd200", {1920, 1080}, 2.0}),
                         [](const auto& info) { return info.param.name; });

TEST(ScreenFitTest, ThePreviewGoesOverTheMainWindowFromTheRoomierSideWhenNoSideHasRoom) {
  const QRect available(0, 0, 1000, 700);
  EXPECT_EQ(ui::Beside(QRect(100, 50, 700, 500), QSize(800, 480), available), QRect(200, 50, 800, 480));
  EXPECT_EQ(ui::Beside(QRect(250, 50, 700, 500), QSize(800, 480), available), QRect(0, 50, 800, 480));
  EXPECT_EQ(ui::Beside(QRect(0, 0, 150, 100), QSize(800, 480), available), QRect(150, 0, 800, 480));
  EXPECT_EQ(ui::Beside(QRect(850, 0, 150, 100), QSize(800, 480), available), QRect(50, 0, 800, 480));
  EXPECT_EQ(ui::CenteredOn(QSize(2000, 2000), available), available);
}

TEST_F(StationTest, AtItsLeastSizeTheContentScrollsUpAndDownOnlyAndTheButtonsStayInView) {
  form.resize(1, 1);  // as small as the window lets itself be made
  auto* scroll = form.findChild<QScrollArea*>("ScrollArea");
  ASSERT_NE(scroll, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), form.minimumSize());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_LE(form.Content->width(), scroll->viewport()->width());
  for (QWidget* button : {static_cast<QWidget*>(form.Button1), static_cast<QWidget*>(form.Button2),
                          static_cast<QWidget*>(form.Button3)}) {
    EXPECT_TRUE(form.rect().contains(QRect(button->mapTo(&form, QPoint(0, 0)), button->size())))
        << button->objectName().toStdString();
  }
  // A control at the content's end comes into view when Tab reaches it.
  form.Edit17->setFocus();
  QTest::keyClick(form.Edit17, Qt::Key_Tab);
  ASSERT_TRUE(form.Button5->hasFocus());
  const QRect shown = scroll->viewport()->rect();
  EXPECT_TRUE(shown.contains(QRect(form.Button5->mapTo(scroll->viewport(), QPoint(0, 0)), form.Button5->size())));
}

TEST(SummaryBoxTest, ATallSummaryScrollsAndEveryLineIsWhole) {
  ConversionResult result;
  result.qsoLines = 100;
  for (int i = 0; i < 80; ++i) {
    result.warnings.push_back({WarningKind::BadCall, 2, 3, {}, "Warning number " + std::to_string(i) +
                                                                 " is a long line that must not be wrapped at all."});
  }
  ModalCloser closer;
  int widest = 0;
  int labelWidth = 0;
  bool scrolls = false;
  closer.onBox = [&](const test::SeenBox&) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    for (const QString& line : box->text().split('\n')) widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    labelWidth = label->width();
    scrolls = box->findChild<QScrollArea*>("SummaryScroll") != nullptr;
  };
  ui::ShowSummaryBox(nullptr, result, "x.log");
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Warning");
  EXPECT_TRUE(scrolls);
  EXPECT_GE(labelWidth, widest);
  EXPECT_LE(closer.boxes[0].frame.height(), closer.boxes[0].screen.height());
}

TEST(VisibleTextTest, BoxesShowControlCharactersAsQuestionMarks) {
  ModalCloser closer;
  ui::ShowErrorBox(nullptr, "File \"a\x1b[31mb\x7f\" does not exist!\nnext line");
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].text, "File \"a?[31mb?\" does not exist!\nnext line");
}

struct SameBytesCase {
  std::string name;
  QString typed;
};

class SameBytesTest : public StationTest, public ::testing::WithParamInterface<SameBytesCase> {};

TEST_P(SameBytesTest, TheWindowAndTarveloConvertWriteTheSameBytes) {
  // Typed as a user types: the field shows its capitals as the file will have them.
  form.Edit4->setFocus();
  Type(form.Edit4, GetParam().typed);
  form.Edit5->setFocus();
  Type(form.Edit5, GetParam().typed);
  EXPECT_EQ(form.Edit5->text(), GetParam().typed);
  const ConversionOptions window = form.BuildOptions();
  const cli::Command command = cli::ParseCommandLine(
      {"--name", GetParam().typed.toStdString(), "--email", GetParam().typed.toStdString()});
  EXPECT_EQ(window.OperatorName, command.options.OperatorName);
  EXPECT_EQ(window.Email, command.options.Email);
  EXPECT_EQ(QString::fromStdString(FromWindows1250(window.OperatorName)).count('?'),
            GetParam().typed.count('?') + (GetParam().name == "Cjk" ? 2 : GetParam().name == "Scandinavian" ? 3 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, SameBytesTest,
                         ::testing::Values(SameBytesCase{"Polish", "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144"},
                                           SameBytesCase{"German", "J\u00f6rg Stra\u00dfe \u00c4\u00d6\u00dc"},
                                           SameBytesCase{"Scandinavian", "Anna \u00d8rsted \u00c5se \u00e6"},
                                           SameBytesCase{"Cjk", "\u65e5\u672c"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo
