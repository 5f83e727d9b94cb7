// The main window's layout: the group boxes in bands that stand side by side where the window is
// wide enough and one above the other where it is not, each box laid out by Qt's layouts in the
// platform's style and font; below them, always in view, the version, the progress bar and the
// buttons.

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>

#include <span>

#include "BandLayout.h"
#include "RunBoxes.h"
#include "ScreenFit.h"
#include "TextCodec.h"
#include "Unit1.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Version.h"

using namespace tarvelo;

namespace {

constexpr int kSoapboxLimit = 255;
const QColor kFieldBlue(209, 210, 250);
// The window system's frame around the window before it is shown and the frame is known: a title
// bar and borders as large as usual desktops draw them.
constexpr QMargins kGuessedFrame(8, 32, 8, 8);

// Passes a click on a label to the button it names, as a click on the button's own text would.
class ClickForwarder : public QObject {
 public:
  // The label is the parent, so the filter lives exactly as long as the label it watches, and
  // callers can create one with a bare `new`. The button is only pointed to and must outlive the
  // label's last click.
  ClickForwarder(QLabel* label, QAbstractButton* button) : QObject(label), button_(button) {
    label->installEventFilter(this);
  }
  // Acts on the release rather than the press, and only if the pointer is still over the label, so
  // dragging off it cancels the click as it does on a real button. Each release is consumed, also
  // one that clicks nothing; other events go on to the label.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* label = static_cast<QWidget*>(watched);
    if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) button_->click();
    return true;
  }

 private:
  QAbstractButton* button_;
};

// Takes an ADIF file dragged onto a widget: one local file whose name ends in .adi or .adif.
class AdifDropTarget : public QObject {
 public:
  AdifDropTarget(QObject* parent, TForm1* form) : QObject(parent), form_(form) {}
  // Drag-enter and drag-move have to be accepted as well as the drop, or Qt would not deliver the
  // drop. Qt derives both of those event classes from QDropEvent, which makes the one cast below
  // valid for all three types.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return QObject::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    // The count is tested first, so `urls[0]` is never read from an empty list. Two files at once,
    // a web link or a plain text drag fall through to the watched widget, so dragging text into an
    // edit field still works.
    if (urls.size() != 1 || !urls[0].isLocalFile() || !tarvelo::ui::IsAdifFileName(urls[0].toLocalFile())) {
      return QObject::eventFilter(watched, event);
    }
    drop->acceptProposedAction();
    // The form is told only on the drop itself; the enter and move events before it merely show
    // that the file would be taken. Returning true keeps a text field from also inserting the
    // file's URL as text.
    if (type == QEvent::Drop) form_->DropSource(urls[0].toLocalFile());
    return true;
  }

 private:
  TForm1* form_;
};

// A scroll area that scrolls only up and down: it is never narrower than its content's least width,
// and it wants its content's whole size.
class VerticalScrollArea : public QScrollArea {
 public:
  VerticalScrollArea() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control; the area follows the focus
  }
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
  }
  QSize minimumSizeHint() const override {
    const int width = widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(width, QScrollArea::minimumSizeHint().height());
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Part rows shown or hidden change the content's least width, and with it the window's.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

// The width of `characters` average characters of `widget`'s font, with room for its frame.
int CharactersWide(const QWidget* widget, int characters) {
  return widget->fontMetrics().averageCharWidth() * characters + 12;
}

QLabel* Caption(const QString& text, QWidget* buddy = nullptr) {
  auto* label = new QLabel(text);
  if (buddy != nullptr) label->setBuddy(buddy);
  return label;
}

QLineEdit* Edit(bool capitals, int characters = 14) {
  auto* edit = new QLineEdit;
  if (capitals) edit->setValidator(new ui::CapitalsValidator(edit));
  edit->setMinimumWidth(CharactersWide(edit, characters));
  return edit;
}

QComboBox* List(std::span<const std::string_view> entries, bool typing) {
  auto* list = new QComboBox;
  list->setEditable(typing);
  if (typing) {
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
  }
  for (std::string_view entry : entries) list->addItem(QString::fromLatin1(entry.data(), qsizetype(entry.size())));
  if (typing) {
    // A list that takes typing is as wide as its usual entries; a longer text scrolls in it.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
  }
  // The entries drop down whole, however narrow the list itself is.
  list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
  return list;
}

template <typename Button>
Button* Choice(const QString& text) {
  auto* button = new Button;
  button->setText(text);
  return button;
}

QGroupBox* Box(const QString& title) {
  auto* box = new QGroupBox;
  box->setTitle(title);
  return box;
}

// A widget holding `widgets` one after another in `direction`; the spare room goes to the box at
// `stretchAt`, or after the last one.
QWidget* Row(QBoxLayout::Direction direction, std::initializer_list<QWidget*> widgets, int stretchAt = -1) {
  auto* holder = new QWidget;
  auto* layout = new QBoxLayout(direction, holder);
  layout->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  for (QWidget* widget : widgets) layout->addWidget(widget, at++ == stretchAt ? 1 : 0);
  if (stretchAt < 0) layout->addStretch(1);
  return holder;
}

// Changes one colour in a copy of the field's present palette, so a text colour set earlier, as on
// Edit2, is kept.
void BlueField(QLineEdit* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, kFieldBlue);
  edit->setPalette(palette);
}

}  // namespace

void TForm1::BuildLayout() {
  setWindowTitle("Tarvelo");
  BuildHeaderBox();
  BuildSentBox();
  BuildReceivedBox();
  BuildContestBox();
  BuildCategoryBox();
  BuildPeriodBox();
  BuildModeAndSerialBoxes();
  BuildFileBox();
  BuildPartsBox();
  BuildLineBox();
  BuildButtons();

  // Read as the bands are: the header beside the contest, its categories and the mode option; the
  // groups sent and received (or the parts of the line) beside the serial format and the ADIF file;
  // then the contest period and the QSO line across the width.
  Content = new QWidget;
  Content->setObjectName("Content");
  auto* bands = new ui::BandLayout(Content);
  bands->AddBand(GroupBox4, Row(QBoxLayout::TopToBottom, {GroupBox1, GroupBox5, GroupBox7}, 1));
  // The two groups share their room evenly; the parts box, shown in their place, takes it all.
  auto* exchange = new QWidget;
  auto* groups = new QHBoxLayout(exchange);
  groups->setContentsMargins(0, 0, 0, 0);
  for (QGroupBox* box : {GroupBox3, GroupBox6, GroupBox10}) groups->addWidget(box, 1);
  bands->AddBand(exchange, Row(QBoxLayout::TopToBottom, {GroupBox8, GroupBox2}, 1));
  bands->AddBand(GroupBox9);
  bands->AddBand(GroupBox11);

  // The buttons' row right below, with the layout's spacing between them.
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  bands->setContentsMargins(margin, margin, margin, 0);

  auto* scroll = new VerticalScrollArea;
  scroll->setObjectName("ScrollArea");
  scroll->setWidget(Content);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(margin, 0, margin, margin);
  buttons->addWidget(Label17);
  buttons->addWidget(ProgressBar1, 1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);

  NameControls();
  NameForScreenReaders();
  ConnectHandlers();
  wantedSize_ = sizeHint();
  resize(wantedSize_);
  FitToScreen();
}

void TForm1::FitToScreen() {
  const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (shown == nullptr) return;
  // The frame around the window is the window system's; its size is known once shown, else guessed.
  const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(),
                                                geometry().top() - frameGeometry().top(),
                                                frameGeometry().right() - geometry().right(),
                                                frameGeometry().bottom() - geometry().bottom())
                                     : kGuessedFrame;
  PlaceOn(shown->availableGeometry(), frame);
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A window manager frames the window only after it is shown, and Qt learns the frame's size with
  // the window's first move, activation or paint: then the window is fitted again, frame and all,
  // where it is not yet as large as it wants to be or its frame does not lie wholly on the screen.
  const QEvent::Type type = event->type();
  const bool placed = type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
                      type == QEvent::UpdateRequest;
  if (placed && !fittedInFrame_ && isVisible() && frameGeometry() != geometry() && screen() != nullptr) {
    fittedInFrame_ = true;
    if (size() != wantedSize_ || !screen()->availableGeometry().contains(frameGeometry())) FitToScreen();
  }
  return handled;
}

void TForm1::PlaceOn(const QRect& available, const QMargins& frame) {
  const QSize wanted = wantedSize_.expandedTo(minimumSizeHint());
  setGeometry(ui::CenteredOn(wanted.grownBy(frame), available).marginsRemoved(frame));
}

void TForm1::RestoreSize(const QSize& kept) {
  if (!kept.isValid()) return;
  wantedSize_ = kept;
  FitToScreen();
}

QSize TForm1::KeptSize() const { return isMaximized() || isFullScreen() ? normalGeometry().size() : size(); }

void TForm1::BuildHeaderBox() {
  GroupBox4 = Box("&Header information");
  auto* grid = new QGridLayout(GroupBox4);
  Edit2 = Edit(true);
  QFont callFont = Edit2->font();
  callFont.setPointSizeF(callFont.pointSizeF() * 1.4);
  callFont.setBold(true);
  Edit2->setFont(callFont);
  Edit2->setMinimumWidth(CharactersWide(Edit2, 11));
  QPalette callPalette = Edit2->palette();
  callPalette.setColor(QPalette::Text, QColor(0, 0, 128));
  Edit2->setPalette(callPalette);
  BlueField(Edit2);
  Edit10 = Edit(false, 10);
  Edit10->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit10));
  Edit3 = Edit(true, 40);
  Edit4 = Edit(true, 40);
  Edit5 = Edit(false, 40);
  Edit6 = Edit(true, 40);
  Edit7 = Edit(true, 40);
  Edit8 = Edit(true, 40);
  Edit9 = Edit(true, 40);
  Memo1 = new QPlainTextEdit;
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setTabChangesFocus(true);
  Memo1->setMinimumWidth(CharactersWide(Memo1, 40));
  // Three lines at least; the room the header box has to spare besides.
  Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 3 +
                          2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())));
  Memo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  // The call and the claimed score, both short, share the first line.
  auto* first = new QHBoxLayout;
  first->addWidget(Edit2);
  first->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  first->addWidget(Caption("Claimed \nScores:", Edit10));
  first->addWidget(Edit10);
  first->addStretch(1);
  grid->addWidget(Caption("Call used: ", Edit2), 0, 0);
  grid->addLayout(first, 0, 1);
  // A label stands at the middle of its field's height; the address's at its first line.
  const std::pair<const char*, QWidget*> rows[] = {
      {"Club:", Edit3},   {"Name:", Edit4}, {"E-mail:", Edit5}, {"Address:", Edit6}, {nullptr, Edit7},
      {nullptr, Edit8},   {"Calls of all \noperators:", Edit9}, {"Soapbox\ncomments", Memo1},
  };
  int row = 1;
  for (const auto& [text, field] : rows) {
    if (text != nullptr) grid->addWidget(Caption(text, field), row, 0, field == Memo1 ? Qt::AlignTop : Qt::AlignVCenter);
    grid->addWidget(field, row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row - 1, 1);
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    // The soapbox takes at most 255 characters, a line break counting as one.
    if (Memo1->document()->characterCount() - 1 <= kSoapboxLimit) {
      soapboxText_ = Memo1->toPlainText();
      return;
    }
    const int cursor = std::min(Memo1->textCursor().position(), int(soapboxText_.size()));
    Memo1->setPlainText(soapboxText_);
    QTextCursor restored = Memo1->textCursor();
    restored.setPosition(cursor);
    Memo1->setTextCursor(restored);
  });
}

void TForm1::BuildSentBox() {
  // The radio buttons' circles in the first column, the fields in the third, beside their choice.
  GroupBox3 = Box("Group &Sent");
  auto* grid = new QGridLayout(GroupBox3);
  RadioButton2 = Choice<QRadioButton>("Default (STX)");
  RadioButton1 = Choice<QRadioButton>("Like this:");
  Edit12 = Edit(true, 8);
  Edit12->setToolTip("Enter fixed group or the first number");
  CheckBox1 = Choice<QCheckBox>("Auto increase");
  RadioButton9 = Choice<QRadioButton>(QString());
  auto* fromField = Caption("From ADIF\nfield:");
  new ClickForwarder(fromField, RadioButton9);
  Edit14 = Edit(true, 8);
  grid->addWidget(RadioButton2, 0, 0, 1, 3);
  grid->addWidget(RadioButton1, 1, 0, 1, 2);
  grid->addWidget(Edit12, 1, 2);
  grid->addWidget(CheckBox1, 2, 2);
  grid->addWidget(Caption("ADIF Field name:", Edit14), 3, 2, Qt::AlignBottom);
  grid->addWidget(RadioButton9, 4, 0);
  grid->addWidget(fromField, 4, 1);
  grid->addWidget(Edit14, 4, 2);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(5, 1);
}

void TForm1::BuildReceivedBox() {
  GroupBox6 = Box("Group &Received");
  auto* grid = new QGridLayout(GroupBox6);
  RadioButton5 = Choice<QRadioButton>("Default (SRX)");
  CheckBox2 = Choice<QCheckBox>("Use STATE as SRX");
  RadioButton6 = Choice<QRadioButton>(QString());
  auto* fromField = Caption("From ADIF\nfield:");
  new ClickForwarder(fromField, RadioButton6);
  Edit11 = Edit(true, 8);
  Edit11->setToolTip("Insert ADIF field name, e.g. QTH, RCVD etc. ");
  Edit13 = Edit(true, 8);
  Label28 = Caption("Second\nADIF Field", Edit13);
  grid->addWidget(RadioButton5, 0, 0, 1, 3);
  grid->addWidget(CheckBox2, 1, 0, 1, 3);
  grid->addWidget(Caption("ADIF Field name:", Edit11), 2, 2, Qt::AlignBottom);
  grid->addWidget(RadioButton6, 3, 0);
  grid->addWidget(fromField, 3, 1);
  grid->addWidget(Edit11, 3, 2);
  grid->addWidget(Label28, 4, 0, 1, 2);
  grid->addWidget(Edit13, 4, 2);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(5, 1);
}

void TForm1::BuildContestBox() {
  GroupBox1 = Box("Contest &Name");
  // A blank entry first: no contest chosen.
  contests_ = Contests();
  std::vector<std::string_view> names(1);
  for (const ContestEntry* contest : contests_) names.push_back(contest->name);
  ComboBox1 = List(names, false);
  (new QVBoxLayout(GroupBox1))->addWidget(ComboBox1);
}

void TForm1::BuildCategoryBox() {
  GroupBox5 = Box("&Category");
  auto* grid = new QGridLayout(GroupBox5);
  // Two columns of a caption and its list, then two rows across both columns.
  struct Row {
    const char* caption;
    QComboBox*& list;
    std::span<const std::string_view> entries;
    bool typing;
  };
  const Row rows[] = {
      {"Operator", ComboBox2, kOperatorCategories, false},
      {"Band", ComboBox3, kBandCategories, false},
      {"Mode", ComboBox5, kModeCategories, false},
      {"Power", ComboBox4, kPowerCategories, false},
      {"Transm.", ComboBox7, kTransmitterCategories, true},
      {"Station", ComboBox10, kStationCategories, true},
      {"Time", ComboBox9, kTimeCategories, true},
      {"Overlay", ComboBox11, kOverlayCategories, true},
      {"Assisted", ComboBox8, kAssistedCategories, true},
      {"Location", ComboBox6, kLocations, false},
  };
  constexpr int kColumnRows = 4;
  int at = 0;
  for (const Row& row : rows) {
    row.list = List(row.entries, row.typing);
    const bool across = at >= 2 * kColumnRows;
    const int line = across ? at - kColumnRows : at % kColumnRows;
    const int column = across || at < kColumnRows ? 0 : 2;
    grid->addWidget(Caption(row.caption, row.list), line, column);
    grid->addWidget(row.list, line, column + 1, 1, across ? 3 : 1);
    ++at;
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(kColumnRows + 2, 1);
  // The locations' descriptions are long: the list is as wide as its column.
  ComboBox6->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox6->setMinimumContentsLength(16);
}

void TForm1::BuildModeAndSerialBoxes() {
  GroupBox7 = Box("&Mode option");
  RadioButton7 = Choice<QRadioButton>("All digital modes as RTTY (RY)");
  RadioButton8 = Choice<QRadioButton>(QString::fromStdString(DistinctModesLabel()));
  auto* modes = new QVBoxLayout(GroupBox7);
  modes->addWidget(RadioButton7);
  modes->addWidget(RadioButton8);
  modes->addStretch(1);

  // The three widths of a serial number, each in an equal share of the row.
  GroupBox8 = Box("STX/SRX Serial &Format ");
  RadioButton3 = Choice<QRadioButton>("1");
  RadioButton4 = Choice<QRadioButton>("01");
  RadioButton10 = Choice<QRadioButton>("001");
  auto* widths = new QHBoxLayout(GroupBox8);
  for (QRadioButton* width : {RadioButton3, RadioButton4, RadioButton10}) widths->addWidget(width, 1);
}

void TForm1::BuildFileBox() {
  GroupBox2 = Box("&ADIF File");
  Edit1 = Edit(false, 24);
  Edit1->setPlaceholderText("Browse, drop or type the .adi file");
  BlueField(Edit1);
  Button4 = Choice<QPushButton>("&Browse");
  auto* row = new QHBoxLayout(GroupBox2);
  row->addWidget(Edit1, 1);
  row->addWidget(Button4);
}

void TForm1::BuildPeriodBox() {
  GroupBox9 = Box("Contest &period (UTC)");
  Edit15 = Edit(false);
  Edit16 = Edit(false);
  for (QLineEdit* edit : {Edit15, Edit16}) {
    edit->setPlaceholderText("YYYY-MM-DD HH:MM");
    edit->setToolTip("Leave it empty to keep every QSO; QSOs outside the period are left out");
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + 16);
  }
  Edit17 = Edit(true, 12);
  Edit17->setToolTip("Keep only the QSOs whose CONTEST_ID is this one, e.g. CQ-WW-CW");
  auto* row = new QHBoxLayout(GroupBox9);
  row->addWidget(Caption("From", Edit15));
  row->addWidget(Edit15, 1);
  row->addWidget(Caption("to", Edit16));
  row->addWidget(Edit16, 1);
  row->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  row->addWidget(Caption("CONTEST_ID", Edit17));
  row->addWidget(Edit17, 1);
}

void TForm1::BuildPartsBox() {
  // In the place of the Group Sent and Group Received boxes, which it stands for.
  GroupBox10 = Box("&Exchange parts");
  GroupBox10->hide();
  PartsGrid = new QWidget;
  auto* grid = new QGridLayout(PartsGrid);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* box = new QVBoxLayout(GroupBox10);
  box->addWidget(PartsGrid);
  box->addStretch(1);
}

void TForm1::BuildLineBox() {
  GroupBox11 = Box("&QSO line");
  Button5 = Choice<QPushButton>("&Layout file...");
  Button5->setToolTip("Read a contest's QSO line from a layout file (TOML) of your own");
  Edit18 = Edit(true, 12);
  Edit18->setToolTip("The ADIF field that holds the transmitter (0 or 1) of each QSO of a multi-transmitter entry");
  Label29 = Caption("Transmitter field", Edit18);
  Edit19 = Edit(true, 8);
  Edit19->setToolTip("Your Maidenhead locator, for the GRID-LOCATOR line (e.g. FN31PR)");
  Edit19->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]{0,10}"), Edit19));
  Label30 = Caption("Grid locator", Edit19);
  auto* row = new QHBoxLayout(GroupBox11);
  row->addWidget(Button5);
  row->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  for (QWidget* widget : {static_cast<QWidget*>(Label29), static_cast<QWidget*>(Edit18), static_cast<QWidget*>(Label30),
                          static_cast<QWidget*>(Edit19)}) {
    row->addWidget(widget);
    widget->hide();
  }
  row->addStretch(1);
}

void TForm1::BuildButtons() {
  Label17 = new QLabel("v. " + QString::fromLatin1(kVersion.data(), qsizetype(kVersion.size())));
  Button1 = Choice<QPushButton>("&Generate");
  QFont bold = Button1->font();
  bold.setBold(true);
  Button1->setFont(bold);
  Button2 = Choice<QPushButton>("&Info");
  Button3 = Choice<QPushButton>("E&xit");
  // Generate, the button pressed most, is the widest.
  Button1->setMinimumWidth(2 * Button2->sizeHint().width());
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  // Hidden between runs, it keeps its room, so that the buttons stay where they are.
  QSizePolicy policy = ProgressBar1->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  ProgressBar1->setSizePolicy(policy);
}

void TForm1::NameControls() {
  const std::pair<QObject*, const char*> names[] = {
      {GroupBox1, "GroupBox1"},     {GroupBox2, "GroupBox2"},     {GroupBox3, "GroupBox3"},
      {GroupBox4, "GroupBox4"},     {GroupBox5, "GroupBox5"},     {GroupBox6, "GroupBox6"},
      {GroupBox7, "GroupBox7"},     {GroupBox8, "GroupBox8"},     {Edit1, "Edit1"},
      {Edit2, "Edit2"},             {Edit3, "Edit3"},             {Edit4, "Edit4"},
      {Edit5, "Edit5"},             {Edit6, "Edit6"},             {Edit7, "Edit7"},
      {Edit8, "Edit8"},             {Edit9, "Edit9"},             {Edit10, "Edit10"},
      {Edit11, "Edit11"},           {Edit12, "Edit12"},           {Edit13, "Edit13"},
      {Edit14, "Edit14"},           {Memo1, "Memo1"},             {ComboBox1, "ComboBox1"},
      {ComboBox2, "ComboBox2"},     {ComboBox3, "ComboBox3"},     {ComboBox4, "ComboBox4"},
      {ComboBox5, "ComboBox5"},     {ComboBox6, "ComboBox6"},     {ComboBox7, "ComboBox7"},
      {ComboBox8, "ComboBox8"},     {ComboBox9, "ComboBox9"},     {ComboBox10, "ComboBox10"},
      {ComboBox11, "ComboBox11"},   {RadioButton1, "RadioButton1"}, {RadioButton2, "RadioButton2"},
      {RadioButton3, "RadioButton3"}, {RadioButton4, "RadioButton4"}, {RadioButton5, "RadioButton5"},
      {RadioButton6, "RadioButton6"}, {RadioButton7, "RadioButton7"}, {RadioButton8, "RadioButton8"},
      {RadioButton9, "RadioButton9"}, {RadioButton10, "RadioButton10"}, {CheckBox1, "CheckBox1"},
      {CheckBox2, "CheckBox2"},     {Button1, "Button1"},         {Button2, "Button2"},
      {Button3, "Button3"},         {Button4, "Button4"},         {ProgressBar1, "ProgressBar1"},
      {Label17, "Label17"},         {Label28, "Label28"},         {GroupBox9, "GroupBox9"},
      {Edit15, "Edit15"},           {Edit16, "Edit16"},           {Edit17, "Edit17"},
      {GroupBox10, "GroupBox10"},   {GroupBox11, "GroupBox11"},   {Edit18, "Edit18"},
      {Edit19, "Edit19"},           {Button5, "Button5"},         {Label29, "Label29"},
      {Label30, "Label30"},         {PartsGrid, "PartsGrid"},
  };
  for (const auto& [control, name] : names) control->setObjectName(name);
}

void TForm1::NameForScreenReaders() {
  // What a screen reader says for each control whose caption does not name it well alone.
  const std::pair<QWidget*, const char*> names[] = {
      {Edit2, "Call used"},
      {Edit10, "Claimed score"},
      {Edit3, "Club"},
      {Edit4, "Name"},
      {Edit5, "E-mail"},
      {Edit6, "Address, line 1"},
      {Edit7, "Address, line 2"},
      {Edit8, "Address, line 3"},
      {Edit9, "Calls of all operators"},
      {Memo1, "Soapbox comments"},
      {ComboBox1, "Contest name"},
      {ComboBox2, "Category operator"},
      {ComboBox3, "Category band"},
      {ComboBox5, "Category mode"},
      {ComboBox4, "Category power"},
      {ComboBox7, "Category transmitter"},
      {ComboBox10, "Category station"},
      {ComboBox9, "Category time"},
      {ComboBox11, "Category overlay"},
      {ComboBox8, "Category assisted"},
      {ComboBox6, "Location"},
      {RadioButton2, "Group sent: default, STX"},
      {RadioButton1, "Group sent like this"},
      {Edit12, "Group sent: fixed text or first number"},
      {CheckBox1, "Group sent: auto increase"},
      {RadioButton9, "Group sent from ADIF field"},
      {Edit14, "Group sent: ADIF field name"},
      {RadioButton5, "Group received: default, SRX"},
      {CheckBox2, "Group received: use STATE as SRX"},
      {RadioButton6, "Group received from ADIF field"},
      {Edit11, "Group received: ADIF field name"},
      {Edit13, "Group received: second ADIF field"},
      {RadioButton3, "Serial format 1"},
      {RadioButton4, "Serial format 01"},
      {RadioButton10, "Serial format 001"},
      {Edit1, "ADIF file"},
      {Edit15, "Contest period from"},
      {Edit16, "Contest period to"},
      {Edit17, "CONTEST_ID to keep"},
      {Edit18, "Transmitter field"},
      {Edit19, "Grid locator"},
  };
  for (const auto& [control, name] : names) control->setAccessibleName(name);
}

void TForm1::ConnectHandlers() {
  for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit12}) {
    edit->installEventFilter(this);
  }
  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) {
    list->installEventFilter(this);
  }
  for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) button->installEventFilter(this);
  // An ADIF file dropped anywhere on the window becomes the source, over a text field too.
  setAcceptDrops(true);
  auto* dropTarget = new AdifDropTarget(this, this);
  installEventFilter(dropTarget);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(dropTarget);
  Memo1->viewport()->installEventFilter(dropTarget);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
  connect(Edit11, &QLineEdit::textChanged, this, &TForm1::Edit11Change);
  connect(Edit12, &QLineEdit::textChanged, this, &TForm1::Edit12Change);
  connect(Edit14, &QLineEdit::textChanged, this, &TForm1::Edit14Change);
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton1Click();
  });
  connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
  // Of the radio buttons of a box only the selected one is a Tab stop; the arrows move between them.
  for (QRadioButton* radio : findChildren<QRadioButton*>()) {
    radio->setFocusPolicy(Qt::ClickFocus);
    connect(radio, &QRadioButton::toggled, radio,
            [radio](bool on) { radio->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); });
  }
}

void TForm1::SetTabOrder() {
  // The reading order: box by box as the bands stand, within a box line by line; the buttons last.
  // Qt skips hidden controls and unselected radio buttons; the part rows go after Edit13.
  const std::vector<QWidget*> order = {
      Edit2,        Edit10,       Edit3,         Edit4,      Edit5,        Edit6,        Edit7,     Edit8,
      Edit9,        Memo1,        ComboBox1,     ComboBox2,  ComboBox3,    ComboBox5,    ComboBox4, ComboBox7,
      ComboBox10,   ComboBox9,    ComboBox11,    ComboBox8,  ComboBox6,    RadioButton7, RadioButton8,
      RadioButton2, RadioButton1, Edit12,        CheckBox1,  RadioButton9, Edit14,       RadioButton5,
      CheckBox2,    RadioButton6, Edit11,        Edit13,     RadioButton3, RadioButton4, RadioButton10,
      Edit1,        Button4,      Edit15,        Edit16,     Edit17,       Button5,      Edit18,    Edit19,
      Button1,      Button2,      Button3};
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}
