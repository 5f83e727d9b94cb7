#pragma once
// The main window: gathers the choices of a conversion, applies contest presets and input rules,
// and runs the conversion.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TForm2;

namespace tarvelo::ui {
class SettingsStore;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The preview window that the runs fill.
  void SetPreview(TForm2* preview) { Form2 = preview; }

  // Chooses the ADIF file for Browse: (parent, current path) → chosen path, or empty on Cancel.
  std::function<QString(QWidget*, const QString&)> PickFile;
  // Sounds the default beep; replaceable so that it can be counted.
  std::function<void()> Beep;
  // Opens a link of the Info box in the desktop's browser; replaceable so that it can be seen.
  std::function<void(const QUrl&)> OpenUrl;
  // Chooses a layout file for "Layout file...": (parent, current path) -> chosen path, or empty.
  std::function<QString(QWidget*, const QString&)> PickLayoutFile;

  // The options a press of Generate hands to the run.
  tarvelo::ConversionOptions BuildOptions() const;

  // The contest of the list's entry `index`; none for the blank entry.
  const tarvelo::ContestEntry* ContestAt(int index) const;

  // Reads the layout file at `path` and offers its contests in the list, choosing the first; a file
  // that cannot be used is said in an error box, and the list stays as it was. True when it was read.
  bool LoadLayout(const QString& path);
  // The layout file whose contests the list offers besides the built-in ones; empty for none.
  QString layoutPath_;

  // A part's row: in place of the Group Sent and Group Received boxes for a contest whose line has
  // other parts than report and exchange.
  struct PartRow {
    tarvelo::Side side;
    std::string label;
    QLabel* caption;
    QLineEdit* edit;  // the part's source as typed: a text, @FIELD|FIELD, FIELD|FIELD, serial, report
  };
  std::vector<PartRow> PartRows;
  // What the rows held, by layout, side and label ("arrl-sweepstakes/sent/p"), so that a contest
  // chosen again (or at the next start) has them as they were left.
  std::map<QString, QString> partTexts_;
  // partTexts_ with the rows shown now.
  std::map<QString, QString> KeptPartTexts() const;

  bool IsRunning() const { return running_; }

  // Remembers the station in `settings` (none: nothing is remembered): loads it now, and saves it
  // after each completed run and at Exit. Settings that cannot be kept are said once, in a box.
  void UseSettings(tarvelo::ui::SettingsStore* settings);
  void SaveSettings();

  // Puts the window wholly on its screen's available area, no larger than that area.
  void FitToScreen();
  // Puts the window, with a frame of `frame` around it, in the middle of `available`, wholly inside
  // it and no larger than it (nor smaller than the window's least size).
  void PlaceOn(const QRect& available, const QMargins& frame);
  // Gives the window the size `kept` (an invalid size: none) and fits it to the screen.
  void RestoreSize(const QSize& kept);
  // The size to remember: the window's, or the one it had before it was maximised.
  QSize KeptSize() const;

  // Makes `path` the ADIF file, as Browse does (a file dropped on the window).
  void DropSource(const QString& path);

  // The "all other contests" name last given, offered when the question is asked next; the folder
  // of the last ADIF file converted, where Browse starts.
  QString otherContest_;
  QString lastFolder_;

  // Holds the group boxes; the window scrolls it up and down when the window is lower than it.
  QWidget* Content;
  // GroupBox10: the parts of the line; GroupBox11: the QSO line's other choices.
  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6, *GroupBox7, *GroupBox8,
      *GroupBox9, *GroupBox10, *GroupBox11;
  // Edit15 and Edit16: the contest period's start and end; Edit17: the CONTEST_ID to keep; Edit18:
  // the ADIF field of the transmitter; Edit19: the station's grid locator.
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
      *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19;
  QWidget* PartsGrid;  // holds the part rows, in GroupBox10
  QPlainTextEdit* Memo1;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8,
      *ComboBox9, *ComboBox10, *ComboBox11;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6,
      *RadioButton7, *RadioButton8, *RadioButton9, *RadioButton10;
  QCheckBox *CheckBox1, *CheckBox2;
  // Button5: "Layout file...".
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  QProgressBar* ProgressBar1;
  QLabel *Label17, *Label28, *Label29, *Label30;
  TForm2* Form2 = nullptr;

 public slots:
  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void ComboBox1Change();
  void Edit11Change();
  void Edit12Change();
  void Edit14Change();
  void RadioButton1Click();
  void CheckBox1Click();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Keyboard rules: each gets the typed character and sets it to null to discard it.
  void HeaderEditKeyPress(QLineEdit* edit, QChar& key);
  void Edit10KeyPress(QChar& key);
  void Edit12KeyPress(QChar& key);

  // The window's layout (Unit1Layout.cpp): one function for each group box.
  void BuildLayout();
  void BuildHeaderBox();
  void BuildSentBox();
  void BuildReceivedBox();
  void BuildContestBox();
  void BuildCategoryBox();
  void BuildModeAndSerialBoxes();
  void BuildFileBox();
  void BuildPeriodBox();
  void BuildPartsBox();
  void BuildLineBox();
  void BuildButtons();
  void NameControls();
  void NameForScreenReaders();
  void ConnectHandlers();
  void SetTabOrder();

  // A press of Generate: the checks, the contest question, the run and its result. The control
  // that should have the focus next: Generate after a run, the one at fault after a refused check.
  QWidget* Generate();
  QWidget* ControlOf(tarvelo::RefusedChoice choice) const;
  // Shows what a run gave: the failure, or the summary and the preview of `path`.
  void ShowResult(const tarvelo::ConversionResult& result, const std::string& path);
  void ShowPreviewOf(const std::string& path);

  // Shows the line's choices of `contest`: the part rows or the Group Sent and Group Received boxes,
  // the transmitter field and the grid locator where the line has them.
  void ShowLineOf(const tarvelo::ContestEntry* contest);
  // The message of the first part row whose source cannot be read, with its row; none when all can.
  std::optional<std::pair<std::string, QLineEdit*>> PartRowProblem() const;
  QString PartKey(const PartRow& row) const;

  QSize wantedSize_;  // the size the window is given at its start (the one it wants, or the one kept)
  bool fittedInFrame_ = false;  // fitted to the screen again once the window system's frame was known
  std::shared_ptr<const tarvelo::LayoutFile> layoutFile_;
  std::vector<const tarvelo::ContestEntry*> contests_;  // the list's entries after the blank one
  const tarvelo::ContestEntry* shownLine_ = nullptr;    // the contest whose line the window shows
  tarvelo::ui::SettingsStore* settings_ = nullptr;
  QString soapboxText_;
  bool running_ = false;
  bool quitAfterRun_ = false;
};

// The one main window of the program.
extern TForm1* Form1;
