#include "Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QGridLayout>
#include <QGroupBox>

#include <algorithm>
#include <functional>

#include "GeneralErrorBox.h"
#include "InfoBox.h"
#include "RunBoxes.h"
#include "ScreenFit.h"
#include "SettingsStore.h"
#include "StationSettings.h"
#include "TextCodec.h"
#include "Unit3.h"
#include "tarvelo/Choices.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Layout.h"

using namespace tarvelo;
using tarvelo::ui::FromEngine;
using tarvelo::ui::ToEngine;

TForm1* Form1 = nullptr;

namespace {

// The text of the selected entry, or empty when typing has left the list without one.
std::string Selected(const QComboBox* list) {
  if (!list->isEditable()) return list->currentIndex() < 0 ? std::string() : ToEngine(list->currentText());
  const int index = list->findText(list->currentText(), Qt::MatchFixedString);
  return index < 0 ? std::string() : ToEngine(list->itemText(index));
}

// The lines of a text box as it shows them, wrapped lines included; a last empty line is not one.
std::vector<std::string> ShownLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() <= 1) {
      lines.push_back(ToEngine(text));
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.push_back(ToEngine(text.mid(line.textStart(), line.textLength())));
    }
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A counter's first number: digits alone.
bool ParseCounter(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  PickFile = [](QWidget* owner, const QString& current) {
    return QFileDialog::getOpenFileName(owner, QString(), current, ui::AdifFileFilter(), nullptr,
                                        QFileDialog::HideNameFilterDetails);
  };
  Beep = [] { QApplication::beep(); };
  OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  PickLayoutFile = [](QWidget* owner, const QString& current) {
    return QFileDialog::getOpenFileName(owner, "Layout file", current, "Layout files (*.toml);;All files (*)");
  };
  BuildLayout();
  SetTabOrder();
  FormCreate();
}

void TForm1::FormCreate() {
  for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit14, Edit12, Edit15, Edit16, Edit17}) {
    edit->clear();
  }
  Memo1->clear();
  Edit10->setText("0");
  ComboBox1->setCurrentIndex(0);
  for (int n = 2; n <= 11; ++n) {
    if (auto* list = findChild<QComboBox*>(QString("ComboBox%1").arg(n))) list->setCurrentIndex(0);
  }
  RadioButton2->setChecked(true);
  RadioButton5->setChecked(true);
  RadioButton7->setChecked(true);
  RadioButton3->setChecked(true);
  Label28->hide();
  Edit13->hide();
  ProgressBar1->hide();
}

tarvelo::ConversionOptions TForm1::BuildOptions() const {
  ConversionOptions o;
  o.SourceFile = ui::PathToEngine(Edit1->text());
  o.CallUsed = ToEngine(Edit2->text());
  o.ClaimedScore = ToEngine(Edit10->text());
  o.Club = ToEngine(Edit3->text());
  o.OperatorName = ToEngine(Edit4->text());
  o.Email = ToEngine(Edit5->text());
  o.Address1 = ToEngine(Edit6->text());
  o.Address2 = ToEngine(Edit7->text());
  o.Address3 = ToEngine(Edit8->text());
  o.Operators = ToEngine(Edit9->text());
  o.Soapbox = ShownLines(Memo1);
  o.Contest = ContestAt(ComboBox1->currentIndex());
  o.CategoryOperator = Selected(ComboBox2);
  o.CategoryBand = Selected(ComboBox3);
  o.CategoryMode = Selected(ComboBox5);
  o.CategoryPower = Selected(ComboBox4);
  o.CategoryTransmitter = Selected(ComboBox7);
  o.CategoryStation = Selected(ComboBox10);
  o.CategoryTime = Selected(ComboBox9);
  o.CategoryOverlay = Selected(ComboBox11);
  o.CategoryAssisted = Selected(ComboBox8);
  o.LocationCode = std::string(LocationCodeOf(Selected(ComboBox6)));
  o.SentGroupSource = RadioButton2->isChecked()   ? SentSource::Default
                      : RadioButton1->isChecked() ? SentSource::Fixed
                                                  : SentSource::Field;
  o.SentGroupText = ToEngine(Edit12->text());
  o.AutoIncrease = CheckBox1->isChecked();
  o.SentGroupField = ToEngine(Edit14->text());
  o.ReceivedGroupSource = RadioButton5->isChecked() ? ReceivedSource::Default : ReceivedSource::Field;
  o.ReceivedGroupField = ToEngine(Edit11->text());
  o.SecondFieldEnabled = !Edit13->isHidden();
  o.SecondReceivedField = ToEngine(Edit13->text());
  o.StateAsSrx = CheckBox2->isChecked();
  o.DigitalModeMapping = RadioButton7->isChecked() ? ModeMapping::AllAsRtty : ModeMapping::Distinct;
  o.SerialFormat = RadioButton4->isChecked()    ? SerialWidth::Two
                   : RadioButton10->isChecked() ? SerialWidth::Three
                                                : SerialWidth::One;
  o.PeriodFrom = ToEngine(Edit15->text());
  o.PeriodTo = ToEngine(Edit16->text());
  o.OnlyContestId = ToEngine(Edit17->text());
  if (o.Contest != nullptr && o.Contest->layout == (layoutFile_ ? &layoutFile_->layout : nullptr)) o.Layout = layoutFile_;
  for (const PartRow& row : PartRows) {
    try {
      auto& parts = row.side == Side::Sent ? o.SentParts : o.ReceivedParts;
      parts.push_back({row.label, PartSourceFromText(row.side, ToEngine(row.edit->text()))});
      // The counter of a serial part starts from the text of "Like this:", or at 1.
      if (parts.back().source.kind == PartKind::Serial && !ParseCounter(o.SentGroupText)) o.SentGroupText.assign(1, '1');
    } catch (const std::invalid_argument&) {
      // Generate refuses it first (PartRowProblem).
    }
  }
  if (!Edit18->isHidden()) o.TransmitterField = ToEngine(Edit18->text());
  if (!Edit19->isHidden()) o.GridLocator = ToEngine(Edit19->text());
  return o;
}

const ContestEntry* TForm1::ContestAt(int index) const {
  return index >= 1 && index <= int(contests_.size()) ? contests_[std::size_t(index - 1)] : nullptr;
}

void TForm1::Button1Click() {
  if (running_) return;
  running_ = true;
  Button1->setEnabled(false);
  Button4->setEnabled(false);
  struct RunEnd {
    TForm1* form;
    ~RunEnd() {
      form->running_ = false;
      form->Button1->setEnabled(true);
      form->Button4->setEnabled(true);
    }
  };
  QWidget* next = nullptr;
  {
    RunEnd runEnd{this};
    next = Generate();
  }
  if (next != nullptr) next->setFocus(Qt::OtherFocusReason);
  if (quitAfterRun_) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

QWidget* TForm1::Generate() {
  if (const auto problem = PartRowProblem()) {
    ui::ShowErrorBox(this, problem->first);
    return problem->second;
  }
  ConversionOptions options = BuildOptions();
  if (const auto refusal = CheckOptions(options)) {
    ui::ShowErrorBox(this, refusal->message);
    return ControlOf(refusal->choice);
  }
  // Asked before any file is read or made, so that Cancel leaves everything as it was.
  if (options.Contest->asksName) {
    const std::optional<std::string> name = ui::AskContestName(this, otherContest_);
    if (!name) return nullptr;
    otherContest_ = FromEngine(*name);
    options.ContestName = *name;
  }
  ConversionResult result;
  {
    ui::RunProgress progress(ProgressBar1);
    result = ConvertFile(options, std::ref(progress));
  }
  if (result.nextSentGroupText != options.SentGroupText) Edit12->setText(FromEngine(result.nextSentGroupText));
  lastFolder_ = QFileInfo(Edit1->text()).absolutePath();
  if (result.outcome == RunOutcome::Completed) SaveSettings();
  ShowResult(result, OutputPathFor(options));
  return Button1;
}

QWidget* TForm1::ControlOf(RefusedChoice choice) const {
  switch (choice) {
    case RefusedChoice::Call:
    case RefusedChoice::OutputName: return Edit2;
    case RefusedChoice::ClaimedScore: return Edit10;
    case RefusedChoice::FirstSerial: return Edit12;
    case RefusedChoice::SentGroupField: return Edit14;
    case RefusedChoice::ReceivedGroupField: return Edit11;
    case RefusedChoice::Contest: return ComboBox1;
    case RefusedChoice::SentParts:
    case RefusedChoice::ReceivedParts: return PartRows.empty() ? static_cast<QWidget*>(ComboBox1) : PartRows.front().edit;
    case RefusedChoice::GridLocator: return Edit19;
    case RefusedChoice::PeriodFrom: return Edit15;
    case RefusedChoice::PeriodTo: return Edit16;
    case RefusedChoice::SourceFile:
    case RefusedChoice::OutputFile: return Button4;
  }
  return nullptr;
}

void TForm1::ShowResult(const ConversionResult& result, const std::string& path) {
  if (result.outcome != RunOutcome::Completed) {
    ui::ShowFailure(this, result);
    return;
  }
  ui::ShowSummaryBox(this, result, path);
  ShowPreviewOf(path);
}

void TForm1::ShowPreviewOf(const std::string& path) {
  // The file is in place whatever happens here: a preview that cannot be shown is only said.
  try {
    if (!Form2->LoadPreview(path)) {
      QMessageBox box(QMessageBox::Warning, "Information",
                      "The Cabrillo file is too big to show it on the screen.\nPlease open it with a text editor.",
                      QMessageBox::Ok, this);
      box.exec();
      return;
    }
  } catch (const FileError& error) {
    ui::ShowGeneralError(FromEngine(error.what()));
    return;
  }
  const std::size_t slash = path.rfind('/');
  if (const QScreen* shown = screen()) {
    Form2->setGeometry(ui::Beside(frameGeometry(), Form2->size(), shown->availableGeometry()));
  }
  Form2->ShowPreview(FromEngine(path.substr(slash == std::string::npos ? 0 : slash + 1)).toUpper());
}

void TForm1::Button2Click() { ui::ShowInfoBox(this, OpenUrl); }

void TForm1::Button3Click() { close(); }

void TForm1::UseSettings(ui::SettingsStore* settings) {
  settings_ = settings;
  if (settings_ == nullptr) return;
  if (settings_->Load()) ui::LoadStation(*this, *settings_);
  ui::SayUnkeptSettings(this, *settings_);
}

void TForm1::SaveSettings() {
  if (settings_ == nullptr) return;
  ui::SaveStation(*this, *settings_);
  settings_->Save();
  ui::SayUnkeptSettings(this, *settings_);
}

void TForm1::DropSource(const QString& path) {
  if (running_) return;
  Edit1->setText(path);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (running_) {
    quitAfterRun_ = true;
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
  QApplication::quit();
}

void TForm1::Button4Click() {
  if (running_) return;
  const QString current = Edit1->text().isEmpty() ? lastFolder_ : Edit1->text();
  const QString chosen = PickFile(this, current);
  if (chosen.isEmpty()) return;
  Edit1->setText(chosen);
}

void TForm1::ComboBox1Change() {
  Label28->hide();
  Edit13->hide();
  const ContestEntry* contest = ContestAt(ComboBox1->currentIndex());
  ShowLineOf(contest);
  if (contest == nullptr) return;
  const ContestEntry& preset = *contest;
  auto select = [](QComboBox* list, const std::string& entry) {
    if (!entry.empty()) list->setCurrentIndex(list->findText(FromEngine(entry)));
  };
  select(ComboBox3, preset.band);
  select(ComboBox5, preset.mode);
  const LayoutPart* sent = preset.layout->ExchangePart(Side::Sent);
  const LayoutPart* received = preset.layout->ExchangePart(Side::Received);
  if (received != nullptr && received->source.secondField) {
    Label28->show();
    Edit13->show();
  }
  if (sent != nullptr && !sent->source.fields.empty()) Edit14->setText(FromEngine(sent->source.fields.front()));
  if (received != nullptr && !received->source.fields.empty()) Edit11->setText(FromEngine(received->source.fields.front()));
}

std::map<QString, QString> TForm1::KeptPartTexts() const {
  std::map<QString, QString> kept = partTexts_;
  for (const PartRow& row : PartRows) kept[PartKey(row)] = row.edit->text();
  return kept;
}

QString TForm1::PartKey(const PartRow& row) const {
  return FromEngine(shownLine_->layout->id) + (row.side == Side::Sent ? "/sent/" : "/received/") +
         QString::fromStdString(row.label);
}

void TForm1::ShowLineOf(const ContestEntry* contest) {
  for (const PartRow& row : PartRows) partTexts_[PartKey(row)] = row.edit->text();
  for (const PartRow& row : PartRows) {
    delete row.caption;
    delete row.edit;
  }
  PartRows.clear();
  shownLine_ = contest;
  const ContestLayout* layout = contest != nullptr ? contest->layout : nullptr;
  const bool parts = layout != nullptr && !layout->UsesExchangeGroups();
  GroupBox3->setVisible(!parts);
  GroupBox6->setVisible(!parts);
  GroupBox10->setVisible(parts);
  const bool transmitter = layout != nullptr && layout->transmitter;
  const bool locator = layout != nullptr && layout->gridLocator;
  Label29->setVisible(transmitter);
  Edit18->setVisible(transmitter);
  Label30->setVisible(locator);
  Edit19->setVisible(locator);
  if (!parts) return;
  auto* grid = static_cast<QGridLayout*>(PartsGrid->layout());
  QWidget* previous = Edit13;  // the rows stand in the received group's place
  for (const Side side : {Side::Sent, Side::Received}) {
    const int column = side == Side::Sent ? 0 : 2;
    const std::vector<LayoutPart>& partsOf = layout->PartsOf(side);
    for (std::size_t i = 0; i < partsOf.size(); ++i) {
      const LayoutPart& part = partsOf[i];
      auto* caption = new QLabel(QString(side == Side::Sent ? "Sent " : "Rcvd ") + QString::fromStdString(part.label) + ":");
      caption->setToolTip(FromEngine(part.name));
      auto* edit = new QLineEdit;
      edit->setValidator(new ui::CapitalsValidator(edit));
      edit->setObjectName(QString(side == Side::Sent ? "SentPart_" : "ReceivedPart_") + QString::fromStdString(part.label));
      edit->setToolTip(side == Side::Sent ? "A fixed text, @FIELD (the first ADIF field of @A|B with a value), serial or report"
                                          : "The ADIF field (the first of A|B with a value), or report");
      caption->setBuddy(edit);
      edit->setAccessibleName(caption->text().chopped(1));
      grid->addWidget(caption, int(i), column);
      grid->addWidget(edit, int(i), column + 1);
      // Shown now rather than when the layout gets to it, so that Tab reaches the row at once.
      caption->show();
      edit->show();
      PartRow row{side, part.label, caption, edit};
      const auto kept = partTexts_.find(PartKey(row));
      edit->setText(kept != partTexts_.end() ? kept->second : FromEngine(TextOfSource(side, part.source)));
      edit->installEventFilter(this);
      setTabOrder(previous, edit);
      previous = edit;
      PartRows.push_back(row);
    }
  }
  grid->setRowStretch(int(std::max(layout->sent.size(), layout->received.size())), 1);
}

std::optional<std::pair<std::string, QLineEdit*>> TForm1::PartRowProblem() const {
  for (const PartRow& row : PartRows) {
    try {
      PartSourceFromText(row.side, ToEngine(row.edit->text()));
    } catch (const std::invalid_argument& error) {
      return std::make_pair(std::string(row.side == Side::Sent ? "Sent " : "Received ") + row.label + ": " + error.what() + "!",
                            row.edit);
    }
  }
  return std::nullopt;
}

bool TForm1::LoadLayout(const QString& path) {
  std::shared_ptr<const LayoutFile> file;
  try {
    file = ReadLayoutFile(ui::PathToEngine(path));
  } catch (const LayoutError& error) {
    ui::ShowErrorBox(this, error.what());
    return false;
  }
  // The file's contests stand before "all other contests", in place of built-in ones of their names.
  std::vector<const ContestEntry*> list;
  for (const ContestEntry* contest : Contests()) {
    if (!contest->asksName && file->ContestNamed(contest->name) == nullptr) list.push_back(contest);
  }
  for (const ContestEntry& contest : file->contests) list.push_back(&contest);
  list.push_back(&OtherContests());
  layoutFile_ = file;
  layoutPath_ = path;
  contests_ = list;
  ComboBox1->clear();
  ComboBox1->addItem(QString());
  for (const ContestEntry* contest : contests_) ComboBox1->addItem(FromEngine(contest->name));
  const int first = ComboBox1->findText(FromEngine(file->contests.front().name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  ComboBox1->setCurrentIndex(first);
  ComboBox1Change();
  return true;
}

void TForm1::Button5Click() {
  if (running_) return;
  const QString chosen = PickLayoutFile(this, layoutPath_.isEmpty() ? lastFolder_ : layoutPath_);
  if (!chosen.isEmpty()) LoadLayout(chosen);
}

void TForm1::Edit11Change() { RadioButton6->setChecked(true); }

void TForm1::Edit12Change() { RadioButton1->setChecked(true); }

void TForm1::Edit14Change() { RadioButton9->setChecked(true); }

void TForm1::RadioButton1Click() { Edit12->setFocus(); }

void TForm1::CheckBox1Click() {
  if (CheckBox1->isChecked()) {
    Edit12->setText("1");
  } else {
    Edit12->clear();
    Edit12->setFocus();
  }
}

void TForm1::HeaderEditKeyPress(QLineEdit* edit, QChar& key) {
  if (key != QChar('\r')) return;
  key = QChar();
  const QWidget* const chain[] = {Edit2, Edit10, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Memo1};
  const auto at = std::find(std::begin(chain), std::end(chain), edit);
  if (at != std::end(chain) && at + 1 != std::end(chain)) const_cast<QWidget*>(*(at + 1))->setFocus(Qt::TabFocusReason);
}

void TForm1::Edit10KeyPress(QChar& key) {
  HeaderEditKeyPress(Edit10, key);
  if (key.isNull() || key == QChar('\b') || (key >= QChar('0') && key <= QChar('9'))) return;
  key = QChar();
  Beep();
}

void TForm1::Edit12KeyPress(QChar& key) {
  if (!CheckBox1->isChecked() || key == QChar('\b') || (key >= QChar('0') && key <= QChar('9'))) return;
  key = QChar();
  Beep();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
  if (auto* button = qobject_cast<QPushButton*>(watched)) {
    // Enter presses a focused button, as Space does.
    if (!enter) return QWidget::eventFilter(watched, event);
    button->click();
    return true;
  }
  QChar key;
  if (enter) {
    key = QChar('\r');
  } else if (keyEvent->key() == Qt::Key_Backspace) {
    key = QChar('\b');
  } else if (!keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint() &&
             !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    key = keyEvent->text().at(0);
  } else {
    return QWidget::eventFilter(watched, event);  // not a typed character: Tab, arrows, Delete, shortcuts
  }
  if (qobject_cast<QComboBox*>(watched) != nullptr) return false;  // a list selects the entry typed
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit == Edit1) {
    if (key != QChar('\r')) return false;
    Button1->click();  // Enter in the path box: Generate
    return true;
  }
  if (edit == Edit10) {
    Edit10KeyPress(key);
  } else if (edit == Edit12) {
    Edit12KeyPress(key);
  } else if (edit != nullptr) {
    HeaderEditKeyPress(edit, key);
  }
  return key.isNull();
}
