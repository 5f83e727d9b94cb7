#include "TextCodec.h"

#include <QFile>
#include <QStringDecoder>

#include "tarvelo/Windows1250.h"

namespace tarvelo::ui {

std::string ToEngine(const QString& text) { return ToWindows1250(text.toStdString(), false); }

QString FromEngine(const std::string& bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return QString::fromStdString(FromWindows1250(bytes));
}

QString Capitals(const QString& text) {
  QString capitals;
  capitals.reserve(text.size());
  for (const char32_t codePoint : text.toUcs4()) {
    const char32_t capital = CapitalOf(codePoint);
    capitals += QString::fromUcs4(&capital, 1);
  }
  return capitals;
}

QString Visible(const QString& text) {
  QString visible = text;
  for (QChar& c : visible) {
    const char16_t code = c.unicode();
    if ((code < 0x20 && code != '\n') || (code >= 0x7F && code <= 0x9F)) c = QChar('?');
  }
  return visible;
}

// The engine takes paths as UTF-8 on Windows, and as the file system's bytes elsewhere.
#ifdef Q_OS_WIN
std::string PathToEngine(const QString& path) { return path.toStdString(); }

QString PathFromEngine(const std::string& path) { return QString::fromStdString(path); }
#else
std::string PathToEngine(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathFromEngine(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
#endif

}  // namespace tarvelo::ui
