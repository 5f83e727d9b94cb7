#include "TextCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tarvelo::ui {

std::string ToEngine(const QString& text) {
  QStringEncoder encoder("windows-1250");
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  // Character by character, so that what the code page cannot hold becomes exactly one "?".
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QByteArray bytes = encoder.encode(QStringView(text).mid(i, length));
    out += (encoder.hasError() || bytes.size() != 1 || (bytes[0] == '\x1a' && text.at(i) != QChar(0x1a)))
               ? '?'
               : bytes[0];
    encoder.resetState();
    i += length - 1;
  }
  return out;
}

QString FromEngine(const std::string& bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  QStringDecoder windows1250("windows-1250");
  return windows1250.decode(view);
}

std::string PathToEngine(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathFromEngine(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace tarvelo::ui
