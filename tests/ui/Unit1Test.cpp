#include "Unit1.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "RunBoxes.h"
#include "InfoBox.h"
#include "tarvelo/Version.h"
#include "GeneralErrorBox.h"
#include "ModalCloser.h"
#include "ShownWindow.h"
#include "Typing.h"
#include "TestFiles.h"
#include "Unit3.h"

namespace tarvelo {
namespace {

using test::ModalCloser;
using test::Type;
using test::ReadBytes;
using test::TempDir;

class MainWindowTest : public test::ShownWindowTest {
 protected:
  MainWindowTest() { form.Edit2->setFocus(); }
};

TEST_F(MainWindowTest, StartsWithTheDefaults) {
  for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7,
                          form.Edit8, form.Edit9, form.Edit11, form.Edit12, form.Edit13, form.Edit14}) {
    EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
  }
  EXPECT_EQ(form.Edit10->text(), "0");
  EXPECT_EQ(form.Memo1->toPlainText(), "");
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form.ComboBox1->count(), int(Contests().size()) + 1);
  EXPECT_EQ(form.ComboBox1->itemText(form.ComboBox1->count() - 1), "all other contests");
  const std::pair<QComboBox*, QString> lists[] = {
      {form.ComboBox2, "SINGLE-OP"}, {form.ComboBox3, "ALL"},   {form.ComboBox5, "CW"},
      {form.ComboBox4, "LOW"},       {form.ComboBox7, "ONE"},   {form.ComboBox10, "FIXED"},
      {form.ComboBox9, ""},          {form.ComboBox11, ""},     {form.ComboBox8, "ASSISTED"},
      {form.ComboBox6, "DX   - outside USA and Canada"}};
  for (const auto& [list, text] : lists) EXPECT_EQ(list->currentText(), text) << list->objectName().toStdString();
  EXPECT_EQ(form.ComboBox6->count(), 81);
  EXPECT_TRUE(form.RadioButton2->isChecked());
  EXPECT_TRUE(form.RadioButton5->isChecked());
  EXPECT_TRUE(form.RadioButton7->isChecked());
  EXPECT_TRUE(form.RadioButton3->isChecked());
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_FALSE(form.CheckBox2->isChecked());
  EXPECT_TRUE(form.Edit13->isHidden());
  EXPECT_TRUE(form.Label28->isHidden());
  EXPECT_TRUE(form.ProgressBar1->isHidden());
  EXPECT_TRUE(form.Edit2->hasFocus());
  EXPECT_EQ(form.windowTitle(), "Tarvelo");
  // Wholly on the screen; the user may resize it.
  EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
  EXPECT_LT(form.minimumSize().width(), form.maximumSize().width());
  EXPECT_LT(form.minimumSize().height(), form.maximumSize().height());
  EXPECT_FALSE(preview.isVisible());
}

// The names of the controls that Tab visits from Edit2 round to Edit2 again.
std::string TabRound() {
  std::string visited;
  for (int i = 0; i < 60; ++i) {
    visited += QApplication::focusWidget()->objectName().toStdString() + " ";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget()->objectName() == "Edit2") break;
  }
  return visited;
}

struct TabCase {
  std::string name;
  QString contest;  // empty: none chosen
  std::function<void(TForm1&)> choose;  // the radio buttons selected besides the defaults
  std::string order;
};

class TabOrderTest : public MainWindowTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, VisitsTheShownControlsInReadingOrder) {
  if (!GetParam().contest.isEmpty()) ChooseContest(GetParam().contest);
  if (GetParam().choose) GetParam().choose(form);
  form.Edit2->setFocus();
  EXPECT_EQ(TabRound(), GetParam().order);
}

const std::string kHeaderTabs = "Edit2 Edit10 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Memo1 ";
// The contest, then the categories down their two columns and the two lines across them.
const std::string kListTabs = "ComboBox1 ComboBox2 ComboBox3 ComboBox5 ComboBox4 ComboBox7 ComboBox10 ComboBox9 "
                              "ComboBox11 ComboBox8 ComboBox6 ";

INSTANTIATE_TEST_SUITE_P(
    Cases, TabOrderTest,
    ::testing::Values(
        TabCase{"NoContest", "", nullptr,
                kHeaderTabs + kListTabs +
                    "RadioButton7 RadioButton2 Edit12 CheckBox1 Edit14 RadioButton5 CheckBox2 Edit11 RadioButton3 "
                    "Edit1 Button4 Edit15 Edit16 Edit17 Button5 Button1 Button2 Button3 "},
        TabCase{"TwoReceivedFieldsAndATransmitter", "CQ-WW-RTTY",
                [](TForm1& form) {
                  form.RadioButton9->setChecked(true);
                  form.RadioButton6->setChecked(true);
                  form.RadioButton10->setChecked(true);
                  form.RadioButton8->setChecked(true);
                },
                kHeaderTabs + kListTabs +
                    "RadioButton8 Edit12 CheckBox1 RadioButton9 Edit14 CheckBox2 RadioButton6 Edit11 Edit13 "
                    "RadioButton10 Edit1 Button4 Edit15 Edit16 Edit17 Button5 Edit18 Button1 Button2 Button3 "},
        TabCase{"PartRowsInThePlaceOfTheGroups", "ARRL-SS-CW", nullptr,
                kHeaderTabs + kListTabs +
                    "RadioButton7 SentPart_nr SentPart_p SentPart_ck SentPart_sec ReceivedPart_nr ReceivedPart_p "
                    "ReceivedPart_ck ReceivedPart_sec RadioButton3 Edit1 Button4 Edit15 Edit16 Edit17 Button5 "
                    "Button1 Button2 Button3 "}),
    [](const auto& info) { return info.param.name; });

TEST_F(MainWindowTest, ContestPresets) {
  ChooseContest("CQ-WW-RTTY");
  EXPECT_EQ(form.ComboBox5->currentText(), "RTTY");
  EXPECT_FALSE(form.Edit13->isHidden());
  EXPECT_FALSE(form.Label28->isHidden());
  form.Edit13->setText("STATE");
  EXPECT_TRUE(form.BuildOptions().SecondFieldEnabled);

  ChooseContest("ARRL-10");
  EXPECT_EQ(form.ComboBox3->currentText(), "10M");
  EXPECT_EQ(form.ComboBox5->currentText(), "RTTY");
  EXPECT_TRUE(form.Edit13->isHidden());
  EXPECT_FALSE(form.BuildOptions().SecondFieldEnabled);

  ChooseContest("CQ-WW-CW");
  EXPECT_EQ(form.ComboBox3->currentText(), "ALL");
  EXPECT_EQ(form.ComboBox5->currentText(), "CW");

  ChooseContest("IARU-HF");  // changes no list
  EXPECT_EQ(form.ComboBox3->currentText(), "ALL");
  EXPECT_EQ(form.ComboBox5->currentText(), "CW");
}

TEST_F(MainWindowTest, PaccDigiFillsTheFieldsAndAReChoiceChangesNothing) {
  ChooseContest("PACCdigi");
  EXPECT_EQ(form.ComboBox5->currentText(), "DIGITAL");
  EXPECT_EQ(form.Edit14->text(), "MY_GRIDSQUARE");
  EXPECT_EQ(form.Edit11->text(), "GRIDSQUARE");
  EXPECT_TRUE(form.RadioButton9->isChecked());
  EXPECT_TRUE(form.RadioButton6->isChecked());
  form.RadioButton2->setChecked(true);
  ChooseContest("PACCdigi");
  EXPECT_TRUE(form.RadioButton2->isChecked());
  const ConversionOptions options = form.BuildOptions();
  EXPECT_EQ(options.SentGroupSource, SentSource::Default);
  EXPECT_EQ(options.ReceivedGroupSource, ReceivedSource::Field);
  ASSERT_NE(options.Contest, nullptr);
  EXPECT_EQ(options.Contest->name, "PACCdigi");
}

TEST_F(MainWindowTest, EnterMovesOnAndClaimedScoreTakesDigitsOnly) {
  QTest::keyClicks(form.Edit2, "k1ab");
  EXPECT_EQ(form.Edit2->text(), "K1AB");
  QTest::keyClick(form.Edit2, Qt::Key_Return);
  EXPECT_TRUE(form.Edit10->hasFocus());
  QTest::keyClicks(form.Edit10, "12x3");
  EXPECT_EQ(form.Edit10->text(), "123");  // the focus arrived by Enter selects the "0"
  EXPECT_EQ(beeps, 1);
  QTest::keyClick(form.Edit10, Qt::Key_Backspace);
  EXPECT_EQ(form.Edit10->text(), "12");
  QTest::keyClick(form.Edit10, Qt::Key_Return);
  EXPECT_TRUE(form.Edit3->hasFocus());
  EXPECT_EQ(beeps, 1);
  for (QLineEdit* edit : {form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7, form.Edit8, form.Edit9}) {
    QTest::keyClick(edit, Qt::Key_Enter);
  }
  EXPECT_TRUE(form.Memo1->hasFocus());
  QTest::keyClicks(form.Memo1, "a");
  QTest::keyClick(form.Memo1, Qt::Key_Return);
  QTest::keyClicks(form.Memo1, "b");
  EXPECT_EQ(form.Memo1->toPlainText(), "a\nb");
}

TEST_F(MainWindowTest, CapitalsAndTextReachTheEngineAsWindows1250) {
  Type(form.Edit4, "józsi");
  Type(form.Edit5, "Józsi@Example.org");
  form.Edit3->setText("日本");
  EXPECT_EQ(form.Edit4->text(), "JÓZSI");
  const ConversionOptions options = form.BuildOptions();
  EXPECT_EQ(options.OperatorName, "J\xd3ZSI");
  EXPECT_EQ(options.Email, "J\xf3zsi@Example.org");
  EXPECT_EQ(options.Club, "??");
}

TEST_F(MainWindowTest, ClosedListsSelectTheEntryTypedAndTypingListsTakeTheText) {
  QTest::keyClicks(form.ComboBox1, "c");
  EXPECT_EQ(form.ComboBox1->currentText(), "CQ-160-CW");
  QTest::keyClicks(form.ComboBox3, "16");
  EXPECT_EQ(form.ComboBox3->currentText(), "160M");
  QTest::keyClicks(form.ComboBox6, "e");
  EXPECT_EQ(form.ComboBox6->currentText().left(3), "EB ");
  EXPECT_EQ(beeps, 0);
  form.ComboBox7->setEditText("THREE");
  form.ComboBox9->setEditText("6-hours");
  const ConversionOptions options = form.BuildOptions();
  EXPECT_EQ(options.CategoryTransmitter, "");
  EXPECT_EQ(options.CategoryTime, "6-HOURS");
}

TEST_F(MainWindowTest, AutoIncreaseAndTheChangeRules) {
  form.CheckBox1->setChecked(true);
  EXPECT_EQ(form.Edit12->text(), "1");
  EXPECT_TRUE(form.RadioButton1->isChecked());
  EXPECT_TRUE(form.Edit12->hasFocus());
  QTest::keyClicks(form.Edit12, "a");
  QTest::keyClick(form.Edit12, Qt::Key_Return);
  QTest::keyClicks(form.Edit12, "2");
  EXPECT_EQ(form.Edit12->text(), "12");
  EXPECT_EQ(beeps, 2);

  form.RadioButton2->setChecked(true);
  form.Edit3->setFocus();
  form.CheckBox1->setChecked(false);
  EXPECT_EQ(form.Edit12->text(), "");
  EXPECT_TRUE(form.RadioButton1->isChecked());
  EXPECT_TRUE(form.Edit12->hasFocus());
  QTest::keyClicks(form.Edit12, "15 dx");
  EXPECT_EQ(form.Edit12->text(), "15 DX");
  EXPECT_EQ(beeps, 2);

  form.RadioButton2->setChecked(true);
  form.Edit12->setText("1");
  form.RadioButton2->setChecked(true);
  form.CheckBox1->setChecked(true);  // Edit12 already reads "1": nothing else changes
  EXPECT_TRUE(form.RadioButton2->isChecked());

  QTest::keyClicks(form.Edit14, "q");
  EXPECT_TRUE(form.RadioButton9->isChecked());
  QTest::keyClicks(form.Edit11, "t");
  EXPECT_TRUE(form.RadioButton6->isChecked());
  form.RadioButton5->setChecked(true);
  form.Edit11->setText("T");
  EXPECT_TRUE(form.RadioButton5->isChecked());
}

TEST_F(MainWindowTest, BrowseKeepsThePathAsChosenAndCancelKeepsThePrevious) {
  form.PickFile = [](QWidget*, const QString&) { return QString("/Logs/Contest.ADI"); };
  form.Button4->click();
  EXPECT_EQ(form.Edit1->text(), "/Logs/Contest.ADI");
  form.PickFile = [](QWidget*, const QString&) { return QString(); };
  form.Button4->click();
  EXPECT_EQ(form.Edit1->text(), "/Logs/Contest.ADI");
  EXPECT_EQ(form.BuildOptions().SourceFile, "/Logs/Contest.ADI");
}

TEST_F(MainWindowTest, InfoShowsSeventeenLinesUnwrappedWithTheAddressAsALink) {
  const QStringList lines = ui::InfoLines();
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[0], "This program is designed to convert ADIF file from any logging software to a Cabrillo file. ");
  EXPECT_EQ(lines[5], "\"Auto Increase\" option is useful, if serial numbers were sent, but this option must be used");
  EXPECT_EQ(lines[14], "More information about Cabrillo can be found at: https://wwrof.org/cabrillo/.");
  EXPECT_EQ(lines[16], "ver. " + QString(TARVELO_PROJECT_VERSION));

  std::vector<QUrl> opened;
  form.OpenUrl = [&](const QUrl& url) { opened.push_back(url); };
  ModalCloser closer;
  int widest = 0;
  int labelWidth = 0;
  closer.onBox = [&](const test::SeenBox&) {
    auto* label = QApplication::activeModalWidget()->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    for (const QString& line : lines) widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    labelWidth = label->contentsRect().width();
    emit label->linkActivated("https://wwrof.org/cabrillo/");
  };
  form.Button2->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Information");
  EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Information);
  EXPECT_GE(labelWidth, widest);
  EXPECT_LE(closer.boxes[0].frame.width(), closer.boxes[0].screen.width());
  EXPECT_TRUE(closer.boxes[0].text.contains(
      "found at: <a href=\"https://wwrof.org/cabrillo/\">https://wwrof.org/cabrillo/</a>.<br>"));
  EXPECT_TRUE(closer.boxes[0].text.contains("&quot;Auto Increase&quot;"));  // the rest stays plain text
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://wwrof.org/cabrillo/")});
}

TEST_F(MainWindowTest, TheVersionLabelShowsTheBuildsVersion) {
  EXPECT_EQ(form.Label17->text().toStdString(), "v. " + std::string(kVersion));
  EXPECT_EQ(kVersion, TARVELO_PROJECT_VERSION);  // the project's version, as the build gives it
}

TEST_F(MainWindowTest, TextsWithoutTypos) {
  const auto* category = form.GroupBox5;
  QStringList captions;
  for (const QLabel* label : category->findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains("Assisted"));
  EXPECT_NE(form.ComboBox6->findText("NT   - Northwest Territories (Canada)"), -1);
}

TEST_F(MainWindowTest, ClickingTheWordsBesideARadioButtonSelectsIt) {
  const std::pair<QGroupBox*, QRadioButton*> boxes[] = {{form.GroupBox3, form.RadioButton9},
                                                        {form.GroupBox6, form.RadioButton6}};
  for (const auto& [box, radio] : boxes) {
    QLabel* words = nullptr;
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text() == "From ADIF\nfield:") words = label;
    }
    ASSERT_NE(words, nullptr) << box->objectName().toStdString();
    EXPECT_FALSE(radio->isChecked());
    QTest::mouseClick(words, Qt::LeftButton);
    EXPECT_TRUE(radio->isChecked()) << radio->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButton) {
  int picked = 0;
  form.PickFile = [&](QWidget*, const QString&) {
    ++picked;
    return QString();
  };
  form.Button4->setFocus();
  QTest::keyClick(form.Button4, Qt::Key_Return);
  EXPECT_EQ(picked, 1);
  QTest::keyClick(form.Button4, Qt::Key_Enter);  // the keypad's
  EXPECT_EQ(picked, 2);

  ModalCloser closer;
  form.Button2->setFocus();
  QTest::keyClick(form.Button2, Qt::Key_Return);
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_TRUE(closer.boxes[0].text.contains("ver. " TARVELO_PROJECT_VERSION));

  form.Edit2->clear();
  form.Button1->setFocus();
  QTest::keyClick(form.Button1, Qt::Key_Return);  // Generate runs and refuses the empty call
  ASSERT_EQ(closer.boxes.size(), 2u);
  EXPECT_EQ(closer.boxes[1].text, "Used call is required!");

  form.Button3->setFocus();
  QTest::keyClick(form.Button3, Qt::Key_Enter);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(MainWindowTest, SoapboxTakesAtMost255Characters) {
  form.Memo1->setFocus();
  form.Memo1->setPlainText(QString(250, 'a') + "\nbbb");
  EXPECT_EQ(form.Memo1->toPlainText().size(), 254);
  form.Memo1->moveCursor(QTextCursor::End);
  QTest::keyClicks(form.Memo1, "cd");
  EXPECT_EQ(form.Memo1->toPlainText(), QString(250, 'a') + "\nbbbc");
  form.Memo1->setPlainText(QString(300, 'x'));
  EXPECT_EQ(form.Memo1->toPlainText(), QString(250, 'a') + "\nbbbc");
}

TEST_F(MainWindowTest, SoapboxIsTheLinesAsShownWrappedLinesIncluded) {
  form.Memo1->setPlainText(QString("first\n\n") + QString(150, 'w').replace(QString("wwwww"), QString("word ")) +
                           "\n");
  QApplication::processEvents();
  const std::vector<std::string> lines = form.BuildOptions().Soapbox;
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], "");
  std::string joined;
  for (std::size_t i = 2; i < lines.size(); ++i) joined += lines[i];
  EXPECT_EQ(joined, QString(150, 'w').replace(QString("wwwww"), QString("word ")).toStdString());
}

class GenerateTest : public MainWindowTest {
 protected:
  GenerateTest() {
    std::filesystem::create_directory(dir.path() / "Logs");
    source = dir.Write("Logs/Contest.ADI",
                       "log\r\n<eoh>\r\n<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200"
                       "<SRX:2>14<EOR>\r\n");
    form.PickFile = [this](QWidget*, const QString&) { return QString::fromStdString(source); };
    form.Button4->click();
    form.Edit2->setText("X1Y/P");
    ChooseContest("IARU-HF");
  }
  std::string Output() const { return ReadBytes(dir.path() / "Logs" / "x1y_p.log"); }

  TempDir dir;
  std::string source;
};

TEST_F(GenerateTest, WritesTheFileShowsTheSummaryAndThePreview) {
  form.RadioButton1->setChecked(true);
  form.Edit12->setText("15 DX");
  ModalCloser closer;
  bool runningDuringSummary = false;
  closer.onBox = [&](const test::SeenBox&) { runningDuringSummary = !form.Button1->isEnabled() && form.IsRunning(); };
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Warning");
  EXPECT_EQ(closer.boxes[0].text.toStdString(),
            "Cabrillo file is saved as:\n" + (dir.path() / "Logs" / "x1y_p.log").string() +
                "\n1 QSO line written.\n\nSENT GROUP: '15 DX' is put to Cabrillo file\n\n"
                "RCVD GROUP: '14' is put to Cabrillo file\n\n"
                "Before you send this log, check:\n"
                "- 1 QSO has a received exchange with another number of parts than the sent one (line 3 of the ADIF file).\n");
  EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(runningDuringSummary);
  EXPECT_TRUE(form.Button1->isEnabled());
  const std::string output = Output();
  EXPECT_NE(output.find("QSO: 14025 CW 2023-04-15 1200 X1Y/P         599 15 DX      W1AW          599 14         \r\n"),
            std::string::npos);
  EXPECT_EQ(form.Edit12->text(), "15 DX");  // a typed exchange is kept for the next run
  EXPECT_TRUE(preview.isVisible());
  EXPECT_EQ(preview.windowTitle(), "X1Y_P.LOG");
  EXPECT_TRUE(preview.Memo1->toPlainText().startsWith("START-OF-LOG: 3.0\nCONTEST: IARU-HF\n"));
  EXPECT_TRUE(preview.Memo1->toPlainText().endsWith("END-OF-LOG:"));
  EXPECT_TRUE(form.ProgressBar1->isHidden());

  QTest::keyClick(preview.Memo1, Qt::Key_Escape);
  EXPECT_FALSE(preview.isVisible());
  QTest::keyClicks(preview.Memo1, "x");
  EXPECT_TRUE(preview.Memo1->toPlainText().startsWith("START-OF-LOG"));

  form.Button1->click();  // the next run shows the same preview window again
  EXPECT_TRUE(preview.isVisible());
  EXPECT_EQ(closer.boxes.size(), 2u);
}

TEST_F(GenerateTest, APreviewTooSmallWarnsAndKeepsTheEarlierCaption) {
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(preview.windowTitle(), "X1Y_P.LOG");
  form.Edit2->setText("Z9Z");
  preview.MaxTextBytes = 100;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 3u);
  EXPECT_EQ(closer.boxes[2].icon, QMessageBox::Warning);
  EXPECT_EQ(closer.boxes[2].caption, "Information");
  EXPECT_EQ(closer.boxes[2].text,
            "The Cabrillo file is too big to show it on the screen.\nPlease open it with a text editor.");
  EXPECT_EQ(preview.windowTitle(), "X1Y_P.LOG");
  EXPECT_EQ(preview.Memo1->toPlainText(), "");
}

TEST_F(GenerateTest, APreviewThatCannotReadTheFileSaysSoAfterACompletedRun) {
  // The file is gone by the time the preview reads it, as when another program moved it away.
  const std::filesystem::path output = dir.path() / "Logs" / "x1y_p.log";
  ModalCloser closer;
  closer.onBox = [&](const test::SeenBox& box) {
    if (box.text.startsWith("Cabrillo file")) std::filesystem::rename(output, dir.path() / "moved.log");
  };
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 2u);
  EXPECT_EQ(closer.boxes[1].caption, "Tarvelo");
  EXPECT_EQ(closer.boxes[1].icon, QMessageBox::Critical);
  EXPECT_TRUE(closer.boxes[1].text.startsWith("Cannot open \"" + QString::fromStdString(output.string()) + "\": "));
  EXPECT_FALSE(preview.isVisible());
  EXPECT_EQ(ReadBytes(dir.path() / "moved.log").substr(0, 19), "START-OF-LOG: 3.0\r\n");
  EXPECT_TRUE(form.Button1->isEnabled());
}

TEST_F(GenerateTest, AFileFailureShowsTheGeneralErrorBox) {
  std::filesystem::create_directory(dir.path() / "Logs" / "x1y_p.log");
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Tarvelo");
  EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(closer.boxes[0].text.toStdString(),
            "Cannot create \"" + (dir.path() / "Logs" / "x1y_p.log").string() + "\": Is a directory.");
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(GenerateTest, ARecordThatCannotBecomeAQsoLineIsLeftOutAndNamedAndTheRunGoesOn) {
  dir.Write("Logs/Contest.ADI", "log\r\n<eoh>\r\n<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<EOR>\r\n"
                                "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<EOR>\r\n");
  form.RadioButton1->setChecked(true);
  form.CheckBox1->setChecked(true);  // a serial number from 1
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(closer.boxes[0].text.contains(
      "\n1 QSO line written.\n") && closer.boxes[0].text.contains(
      "- 1 record could not become a QSO line and was left out: line 3 of the ADIF file (TIME_ON is missing).\n"));
  EXPECT_TRUE(form.ProgressBar1->isHidden());
  EXPECT_NE(Output().find("X1Y/P         599 1          K1AB "), std::string::npos);
}

TEST_F(GenerateTest, AFailedRunGivesBackTheSerialNumberItStartedFrom) {
  dir.Write("Logs/Contest.ADI", "log\r\n<eoh>\r\n<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"
                                "<CALL:4>K1AB" + std::string(5 << 20, 'x'));
  form.RadioButton1->setChecked(true);
  form.CheckBox1->setChecked(true);
  form.Edit12->setText("41");
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Error");
  EXPECT_EQ(form.Edit12->text(), "41");
}

TEST_F(MainWindowTest, ASummaryWithEveryWarningFitsOnTheScreen) {
  ConversionResult result;
  result.qsoLines = 123456;
  result.sent = {"1"};
  result.received = {"14"};
  for (int i = 0; i < 11; ++i) {
    result.warnings.push_back(
        {WarningKind::BadCall, 123456, 1234567, {},
         "123456 QSOs have a call that is empty or holds other characters than A-Z, 0-9 and / (first "
         "in line 1234567). Fields with a value in all of them: MY_ARRL_SECT, MY_GRIDSQUARE, MY_DARC_DOK."});
  }
  ModalCloser closer;
  ui::ShowSummaryBox(&form, result, "/home/ham/logs/x1y.log");
  ASSERT_EQ(closer.boxes.size(), 1u);
  const test::SeenBox& box = closer.boxes[0];
  EXPECT_EQ(box.icon, QMessageBox::Warning);
  EXPECT_EQ(box.text.toStdString(), SummaryBoxText(result, "/home/ham/logs/x1y.log"));
  EXPECT_LE(box.frame.height(), box.screen.height());
  EXPECT_LE(box.frame.width(), box.screen.width());
}

TEST_F(GenerateTest, ARefusedCheckShowsItsMessage) {
  const std::pair<std::function<void()>, QString> refusals[] = {
      {[&] { form.Edit2->clear(); }, "Used call is required!"},
      {[&] { form.Edit10->clear(); }, "The claimed score must be digits (0 when none is claimed)!"}};
  for (const auto& [change, message] : refusals) {
    SCOPED_TRACE(message.toStdString());
    form.Edit2->setText("X1Y/P");
    form.Edit10->setText("0");
    change();
    ModalCloser closer;
    form.Button1->click();
    ASSERT_EQ(closer.boxes.size(), 1u);
    EXPECT_EQ(closer.boxes[0].caption, "Error");
    EXPECT_EQ(closer.boxes[0].text, message);
    EXPECT_EQ(test::FileNames(dir.path() / "Logs"), std::vector<std::string>{"Contest.ADI"});  // nothing written
  }
}

TEST_F(GenerateTest, TheContestPeriodLeavesOutQsosAndIsCheckedFirst) {
  dir.Write("Logs/Contest.ADI",
            "log\r\n<eoh>\r\n<CALL:4>W1AW<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>\r\n"
            "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230420<TIME_ON:4>1200<EOR>\r\n");
  form.Edit15->setText("2023-04-15 00:00");
  form.Edit16->setText("2023-04-14 23:00");
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Error");
  EXPECT_EQ(closer.boxes[0].text, "The contest period ends before it starts!");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Logs" / "x1y_p.log"));

  form.Edit16->setText("2023-04-16 23:59");
  form.Edit17->setText("cq-ww-cw");
  EXPECT_EQ(form.Edit17->text(), "CQ-WW-CW");
  form.Edit17->clear();
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 2u);
  EXPECT_TRUE(closer.boxes[1].text.contains("\n1 QSO line written.\n1 QSO outside the contest period was left out.\n"));
  EXPECT_EQ(Output().find("K1AB"), std::string::npos);
}

TEST_F(MainWindowTest, TheContestPeriodComesAfterTheAdifFileInTheTabOrder) {
  form.Edit1->setFocus();
  for (QWidget* next : {static_cast<QWidget*>(form.Button4), static_cast<QWidget*>(form.Edit15),
                        static_cast<QWidget*>(form.Edit16), static_cast<QWidget*>(form.Edit17),
                        static_cast<QWidget*>(form.Button5)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  // Below the groups, whose holder the group boxes share, and above the scrolling content's end.
  const QRect box = form.GroupBox9->geometry();
  EXPECT_TRUE(form.Content->rect().contains(box));
  const QRect groups(form.GroupBox3->parentWidget()->mapTo(form.Content, QPoint(0, 0)), form.GroupBox3->parentWidget()->size());
  EXPECT_GE(box.top(), groups.bottom());
  EXPECT_FALSE(form.Content->isAncestorOf(form.ProgressBar1));
}

// The part row of `side` labelled `label`; fails the test when there is none.
QLineEdit* PartEdit(TForm1& form, Side side, const std::string& label) {
  for (const TForm1::PartRow& row : form.PartRows) {
    if (row.side == side && row.label == label) return row.edit;
  }
  ADD_FAILURE() << "no row " << label;
  return nullptr;
}

TEST_F(GenerateTest, AContestOfOtherPartsShowsARowForEachInPlaceOfTheGroupBoxes) {
  ChooseContest("ARRL-SS-CW");
  EXPECT_TRUE(form.GroupBox3->isHidden());
  EXPECT_TRUE(form.GroupBox6->isHidden());
  EXPECT_FALSE(form.GroupBox10->isHidden());
  std::string rows;
  for (const TForm1::PartRow& row : form.PartRows) rows += row.caption->text().toStdString() + row.edit->text().toStdString() + " ";
  EXPECT_EQ(rows, "Sent nr:@STX Sent p: Sent ck: Sent sec: Rcvd nr:SRX Rcvd p:PRECEDENCE Rcvd ck:CHECK "
                  "Rcvd sec:ARRL_SECT|STATE|VE_PROV ");
  // In the place of both groups: where the first stood, as wide as both.
  EXPECT_EQ(form.GroupBox10->x(), 0);
  EXPECT_EQ(form.GroupBox10->width(), form.GroupBox10->parentWidget()->width());
  // Typed text takes capitals; a serial number counts from 1.
  PartEdit(form, Side::Sent, "nr")->clear();
  Type(PartEdit(form, Side::Sent, "nr"), "serial");
  Type(PartEdit(form, Side::Sent, "p"), "a");
  Type(PartEdit(form, Side::Sent, "ck"), "72");
  Type(PartEdit(form, Side::Sent, "sec"), "ct");
  ModalCloser closer;
  form.Button1->click();
  EXPECT_NE(Output().find("QSO: 14025 CW 2023-04-15 1200 X1Y/P            1 A 72 CT  W1AW            14          \r\n"),
            std::string::npos)
      << Output();
  // Another contest shows today's boxes; coming back shows the rows as they were left.
  ChooseContest("IARU-HF");
  EXPECT_FALSE(form.GroupBox3->isHidden());
  EXPECT_TRUE(form.GroupBox10->isHidden());
  EXPECT_TRUE(form.PartRows.empty());
  ChooseContest("ARRL-SS-SSB");  // the same layout
  EXPECT_EQ(PartEdit(form, Side::Sent, "ck")->text(), "72");
  EXPECT_EQ(PartEdit(form, Side::Sent, "nr")->text(), "SERIAL");
}

TEST_F(GenerateTest, APartSourceThatCannotBeReadIsRefusedAtItsRow) {
  ChooseContest("NAQP-CW");
  QLineEdit* qth = PartEdit(form, Side::Received, "qth");
  qth->setText("STATE||VE_PROV");
  ModalCloser closer;
  form.Button1->click();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Error");
  EXPECT_TRUE(closer.boxes[0].text.startsWith("Received qth: "));
  EXPECT_EQ(form.focusWidget(), qth);  // the window's focus, active again or not
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Logs" / "x1y_p.log"));
}

TEST_F(GenerateTest, ATransmitterFieldAndALocatorAreAskedForWhereTheLineHasThem) {
  ChooseContest("CQ-WW-CW");
  EXPECT_FALSE(form.Edit18->isHidden());
  EXPECT_TRUE(form.Edit19->isHidden());
  ChooseContest("ARRL-VHF-JUN");
  EXPECT_TRUE(form.Edit18->isHidden());
  EXPECT_FALSE(form.Edit19->isHidden());
  Type(form.Edit19, "fn31pr");
  PartEdit(form, Side::Sent, "grid")->clear();
  Type(PartEdit(form, Side::Sent, "grid"), "fn31");
  ModalCloser closer;
  form.Button1->click();
  EXPECT_NE(Output().find("\r\nGRID-LOCATOR: FN31PR\r\n"), std::string::npos);
  EXPECT_NE(Output().find("X1Y/P         FN31 W1AW               \r\n"), std::string::npos) << Output();
}

TEST_F(GenerateTest, ALayoutFileOffersItsContests) {
  const std::string layout = dir.Write("club.toml",
                                       "contest = [{ name = \"CLUB-SPRINT\", mode = \"CW\" }]\n"
                                       "sent = [{ label = \"nr\", width = 3, serial = true }]\n"
                                       "received = [{ label = \"nr\", width = 3, fields = \"SRX\" }]\n");
  form.PickLayoutFile = [&](QWidget*, const QString&) { return QString::fromStdString(layout); };
  form.Button5->click();
  EXPECT_EQ(form.ComboBox1->currentText(), "CLUB-SPRINT");
  EXPECT_EQ(form.ComboBox1->itemText(form.ComboBox1->count() - 1), "all other contests");
  ModalCloser closer;
  form.Button1->click();
  EXPECT_NE(Output().find("\r\nCONTEST: CLUB-SPRINT\r\n"), std::string::npos);
  EXPECT_NE(Output().find("X1Y/P         1   W1AW          14  \r\n"), std::string::npos) << Output();

  const std::string bad = dir.Write("bad.toml", "contest = [{ name = \"X\" }]\n[[sent]]\nlabel = \"nr\"\n");
  form.PickLayoutFile = [&](QWidget*, const QString&) { return QString::fromStdString(bad); };
  form.Button5->click();
  ASSERT_EQ(closer.boxes.size(), 2u);
  EXPECT_EQ(closer.boxes[1].caption, "Error");
  EXPECT_EQ(closer.boxes[1].text.toStdString(), "Layout file \"" + bad + "\", line 2: the part \"nr\" has no source: give one of "
                                                "fields, text, serial, report, exchange");
  EXPECT_EQ(form.ComboBox1->currentText(), "CLUB-SPRINT");  // the list as it was
}

TEST_F(GenerateTest, AnotherContestIsNamedInTheQuestion) {
  ChooseContest("all other contests");
  ModalCloser closer;
  closer.answers.push_back("  my sprint ");
  form.Button1->click();
  EXPECT_NE(Output().find("\r\nCONTEST: MY SPRINT\r\n"), std::string::npos);
}

TEST_F(GenerateTest, ExitDuringARunWaitsForItsEnd) {
  ModalCloser closer;
  bool closedDuringRun = true;
  closer.onBox = [&](const test::SeenBox&) {
    if (closer.boxes.size() == 1) closedDuringRun = form.close();
  };
  form.Button1->click();
  EXPECT_FALSE(closedDuringRun);
  EXPECT_TRUE(form.isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(form.isVisible());
}

// An object whose event handler fails as a handler of the program might.
class FailingObject : public QObject {
 public:
  bool event(QEvent*) override { throw std::runtime_error("Something broke: code 7"); }
};

TEST(GeneralErrorBoxTest, AnUncaughtFailureIsShownAndTheProgramGoesOn) {
  ModalCloser closer;
  FailingObject failing;
  QEvent event(QEvent::User);
  QApplication::sendEvent(&failing, &event);
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Tarvelo");
  EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(closer.boxes[0].text, "Something broke: code 7.");
}

TEST(GeneralErrorBoxTest, AddsAFullStopAfterALetterOrDigitOnly) {
  EXPECT_EQ(ui::WithFullStop("Cannot read \"x\": Is a directory"), "Cannot read \"x\": Is a directory.");
  EXPECT_EQ(ui::WithFullStop("code 5"), "code 5.");
  EXPECT_EQ(ui::WithFullStop("Stop!"), "Stop!");
  EXPECT_EQ(ui::WithFullStop("(see above)"), "(see above)");
  EXPECT_EQ(ui::WithFullStop("Done."), "Done.");
}

}  // namespace
}  // namespace tarvelo

