#include "Unit3.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "GeneralErrorBox.h"
#include "TextCodec.h"
#include "tarvelo/Streams.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form2");
  setWindowTitle("Form2");
  setGeometry(240, 185, 815, 473);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setUndoRedoEnabled(false);  // nothing to undo in a read-only view, and loading is faster
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono", fixed.family()});
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setPixelSize(11);
  Memo1->setFont(fixed);
  Memo1->setPlainText("Memo1");
  Memo1->installEventFilter(this);
  layout->addWidget(Memo1, 1);
  OpenFolderButton = new QPushButton("Open &folder");
  OpenFolderButton->setObjectName("OpenFolderButton");
  OpenFolderButton->setToolTip("Show the folder of the Cabrillo file in the file manager");
  CopyButton = new QPushButton("&Copy");
  CopyButton->setObjectName("CopyButton");
  CopyButton->setToolTip("Copy the whole Cabrillo file, to paste it into a sponsor's web form or an e-mail");
  auto* buttons = new QHBoxLayout;
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  buttons->setContentsMargins(margin, 0, margin, margin);
  buttons->addStretch(1);
  buttons->addWidget(OpenFolderButton);
  buttons->addWidget(CopyButton);
  layout->addLayout(buttons);
  connect(OpenFolderButton, &QPushButton::clicked, this, &TForm2::OpenFolderClick);
  connect(CopyButton, &QPushButton::clicked, this, &TForm2::CopyClick);
}

bool TForm2::LoadPreview(const std::string& path) {
  Memo1->clear();
  path_ = tarvelo::ui::PathFromEngine(path);
  tarvelo::FileSource file(path);
  CopyButton->setEnabled(false);
  if (file.Size() > std::uint64_t(MaxTextBytes)) return false;
  QByteArray text(qsizetype(file.Size()), Qt::Uninitialized);
  qsizetype read = 0;
  for (std::size_t n; read < text.size() && (n = file.Read({text.data() + read, std::size_t(text.size() - read)})) != 0;) {
    read += qsizetype(n);
  }
  text.truncate(read);
  text.replace("\r\n", "\n");
  if (text.endsWith('\n')) text.chop(1);
  Memo1->setPlainText(tarvelo::ui::FromEngine(text.toStdString()));
  CopyButton->setEnabled(true);
  return true;
}

void TForm2::OpenFolderClick() {
  const QString folder = QFileInfo(path_).absolutePath();
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
    tarvelo::ui::ShowGeneralError("Cannot show the folder \"" + folder + "\" in a file manager");
  }
}

void TForm2::CopyClick() {
  // The file's last line ends in a line break as well, which the view does not show.
  QGuiApplication::clipboard()->setText(Memo1->toPlainText() + "\n");
}

void TForm2::ShowPreview(const QString& caption) {
  setWindowTitle(caption);
  show();
  raise();
  activateWindow();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm2::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}
