#include "Unit3.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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
  layout->addWidget(Memo1);
}

bool TForm2::LoadPreview(const std::string& path) {
  Memo1->clear();
  tarvelo::FileSource file(path);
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
  return true;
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
