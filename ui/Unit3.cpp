#include "Unit3.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "TextCodec.h"
#include "TextFile.h"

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
  QFile file(tarvelo::ui::PathFromEngine(path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw tarvelo::FileError("Cannot read \"" + path + "\": " + file.errorString().toStdString());
  }
  if (file.size() > MaxTextBytes) return false;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw tarvelo::FileError("Cannot read \"" + path + "\": " + file.errorString().toStdString());
  }
  bytes.replace("\r\n", "\n");
  if (bytes.endsWith('\n')) bytes.chop(1);
  Memo1->setPlainText(tarvelo::ui::FromEngine(bytes.toStdString()));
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
