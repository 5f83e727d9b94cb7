#include "SettingsText.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>

#include <string_view>
#include <utility>
#include <vector>

namespace tarvelo::ui {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsHexDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// One line of the text: a section, or a key and its value; `equals` is where the "=" that ends
// the key stands in it (-1 for none).
struct Line {
  QByteArrayView text;
  qsizetype equals = -1;
};

// The text's lines, its comments (";" to the line's end) left out. A line goes on past a line end
// inside quotes or after a backslash.
std::vector<Line> LinesOf(QByteArrayView text) {
  std::vector<Line> lines;
  qsizetype at = 0;
  while (at < text.size()) {
    const char first = text[at];
    if (IsBlank(first) || IsLineEnd(first)) {
      ++at;
      continue;
    }
    if (first == ';') {
      while (at < text.size() && !IsLineEnd(text[at])) ++at;
      continue;
    }
    Line line;
    const qsizetype start = at;
    bool quoted = false;
    while (at < text.size()) {
      const char c = text[at];
      if ((IsLineEnd(c) || c == ';') && !quoted) break;
      if (c == '\\' && at + 1 < text.size()) {
        at += 2;
        // A backslash before CR LF or LF CR goes on over both.
        if (at < text.size() && IsLineEnd(text[at - 1]) && IsLineEnd(text[at]) && text[at] != text[at - 1]) ++at;
        continue;
      }
      if (c == '"') quoted = !quoted;
      if (c == '=' && !quoted && line.equals < 0) line.equals = at - start;
      ++at;
    }
    line.text = text.sliced(start, at - start);
    lines.push_back(line);
  }
  return lines;
}

// A key or section name as the file has it: "\" for "/", "%XX" and "%UXXXX" for other characters.
QString UnescapedKey(QByteArrayView key) {
  const QString text = QString::fromUtf8(key);
  QString result;
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c == u'\\') {
      result += u'/';
      ++i;
      continue;
    }
    const qsizetype digitsAt = i + 1 + (i + 1 < text.size() && text[i + 1] == u'U' ? 1 : 0);
    const qsizetype digits = digitsAt == i + 1 ? 2 : 4;
    bool number = false;
    const ushort code = c == u'%' && digitsAt + digits <= text.size()
                            ? QStringView(text).sliced(digitsAt, digits).toUShort(&number, 16)
                            : 0;
    if (!number) {
      result += c;
      ++i;
      continue;
    }
    result += QChar(code);
    i = digitsAt + digits;
  }
  return result;
}

QString EscapedKey(const QString& key) {
  QString result;
  for (const QChar c : key) {
    const char16_t code = c.unicode();
    if (code == '/') {
      result += u'\\';
    } else if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
               code == '_' || code == '-' || code == '.') {
      result += c;
    } else if (code <= 0xFF) {
      result += QString::asprintf("%%%02X", unsigned(code));
    } else {
      result += QString::asprintf("%%U%04X", unsigned(code));
    }
  }
  return result;
}

// A value's text as the file has it: the escapes of C ("\n", "\x41", "\101"), a backslash before a
// line end going on with the next line, quotes around what keeps its blanks and commas, and a
// comma outside quotes between the items of a list. Returns whether it is a list.
bool UnescapedValue(QByteArrayView value, QString& text, QStringList& list) {
  static constexpr std::pair<char, char> kEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                       {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                                       {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
  bool isList = false;
  bool inQuotes = false;
  bool quoted = false;    // the item had quotes: none of its blanks are cut
  qsizetype kept = 0;     // the item's characters before this are not cut as trailing blanks
  qsizetype plain = -1;   // where the bytes not yet decoded start
  qsizetype i = 0;
  // One decoder for the whole value, as QSettings has: a character cut by an escape or a quote goes
  // on after it, and one cut at the end is dropped.
  QStringDecoder fromUtf8(QStringDecoder::Utf8);
  const auto decode = [&] {
    if (plain >= 0) text += fromUtf8(value.sliced(plain, i - plain));
    plain = -1;
  };
  const auto cutBlanks = [&] {
    while (!quoted && text.size() > kept && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
  };
  const auto skipBlanks = [&] {
    while (i < value.size() && IsBlank(value[i])) ++i;
  };
  skipBlanks();
  while (i < value.size()) {
    const char c = value[i];
    if (c == '\\') {
      decode();
      kept = text.size();
      if (++i >= value.size()) break;
      const char escaped = value[i++];
      bool simple = false;
      for (const auto& [letter, character] : kEscapes) {
        if (escaped == letter) {
          text += QLatin1Char(character);
          simple = true;
        }
      }
      if (!simple && (escaped == 'x' || IsOctalDigit(escaped))) {
        const bool hex = escaped == 'x';
        char16_t code = hex ? 0 : char16_t(escaped - '0');
        const qsizetype first = i;
        while (i < value.size() && (hex ? IsHexDigit(value[i]) : IsOctalDigit(value[i]))) {
          code = char16_t(code * (hex ? 16 : 8) + (hex ? HexValue(value[i]) : value[i] - '0'));
          ++i;
        }
        if (!hex || i > first) text += QChar(code);
      } else if (!simple && IsLineEnd(escaped) && i < value.size() && IsLineEnd(value[i]) && value[i] != escaped) {
        ++i;
      }
      kept = text.size();
    } else if (c == '"') {
      decode();
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipBlanks();
    } else if (c == ',' && !inQuotes) {
      decode();
      cutBlanks();
      isList = true;
      list.append(std::exchange(text, QString()));
      quoted = false;
      kept = 0;
      ++i;
      skipBlanks();
    } else {
      // A comma inside quotes starts a new piece for the decoder, as in QSettings: it shows where
      // a character is cut before it.
      if (c == ',') decode();
      if (plain < 0) plain = i;
      ++i;
    }
  }
  decode();
  cutBlanks();
  if (isList) list.append(text);
  return isList;
}

// The numbers of Qt's "@Size(w h)" and the like after `prefix`, when there are `count`.
std::optional<std::vector<int>> NumbersOf(const QString& text, QStringView prefix, qsizetype count) {
  const QStringList words = QStringView(text).sliced(prefix.size()).chopped(1).toString().split(u' ');
  if (words.size() != count) return std::nullopt;
  std::vector<int> numbers;
  for (const QString& word : words) numbers.push_back(word.toInt());
  return numbers;
}

// A value's text as a value: Qt's forms of other types as those types, "@@" for a text's "@".
QVariant ValueOf(const QString& text) {
  if (!text.startsWith(u'@')) return text;
  if (text.startsWith(u"@@")) return text.sliced(1);
  if (!text.endsWith(u')')) return text;
  if (text.startsWith(u"@String(")) return text.sliced(8).chopped(1);
  if (text.startsWith(u"@ByteArray(")) return QStringView(text).sliced(11).chopped(1).toLatin1();
  if (text.startsWith(u"@Size(")) {
    if (const auto n = NumbersOf(text, u"@Size(", 2)) return QSize((*n)[0], (*n)[1]);
  } else if (text.startsWith(u"@Point(")) {
    if (const auto n = NumbersOf(text, u"@Point(", 2)) return QPoint((*n)[0], (*n)[1]);
  } else if (text.startsWith(u"@Rect(")) {
    if (const auto n = NumbersOf(text, u"@Rect(", 4)) return QRect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
  } else if (text.startsWith(u"@Invalid(") || text.startsWith(u"@Variant(") || text.startsWith(u"@DateTime(")) {
    return {};
  }
  return text;
}

// A value as Qt's text of it, before it is escaped.
QString TextOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType: return "@Invalid()";
    case QMetaType::QByteArray: return "@ByteArray(" + QString::fromLatin1(value.toByteArray()) + ")";
    case QMetaType::QSize: {
      const QSize size = value.toSize();
      return QString("@Size(%1 %2)").arg(size.width()).arg(size.height());
    }
    case QMetaType::QPoint: {
      const QPoint point = value.toPoint();
      return QString("@Point(%1 %2)").arg(point.x()).arg(point.y());
    }
    case QMetaType::QRect: {
      const QRect rect = value.toRect();
      return QString("@Rect(%1 %2 %3 %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    }
    default: {
      const QString text = value.toString();
      if (text.contains(QChar::Null)) return "@String(" + text + ")";
      return text.startsWith(u'@') ? "@" + text : text;
    }
  }
}

// `text` as the file has it: C's escapes for control characters, quotes where a ";", "," or "="
// is inside or a blank at either end. The bytes of "@ByteArray(...)" stay bytes, escaped above 126.
void AppendEscaped(const QString& text, QByteArray& out) {
  const bool bytes = text.startsWith(u"@ByteArray(");
  const qsizetype start = out.size();
  bool needsQuotes = false;
  bool escapeHexDigit = false;  // after a number escape, which would take a digit that follows into it
  QString run;                  // characters written as UTF-8
  const auto flush = [&] { out += std::exchange(run, QString()).toUtf8(); };
  const auto number = [&](char16_t code) {
    flush();
    out += "\\x" + QByteArray::number(code, 16);
    escapeHexDigit = true;
  };
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code == ';' || code == ',' || code == '=') needsQuotes = true;
    if (escapeHexDigit && IsHexDigit(code)) {
      number(code);
      continue;
    }
    escapeHexDigit = false;
    static constexpr std::string_view kLetters = "abtnvfr";  // the escapes of \a (7) to \r (13)
    if (code == 0) {
      flush();
      out += "\\0";
      escapeHexDigit = true;
    } else if (code >= '\a' && code <= '\r') {
      flush();
      out += '\\';
      out += kLetters[code - '\a'];
    } else if (code == '"' || code == '\\') {
      flush();
      out += '\\';
      out += char(code);
    } else if (code <= 0x1F || (bytes && code >= 0x7F)) {
      number(code);
    } else {
      run += c;
    }
  }
  flush();
  if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

}  // namespace

std::optional<SettingsEntries> ParseSettingsText(QByteArrayView text) {
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
  SettingsEntries entries;
  QString section;  // "group/", or empty for [General]
  for (const Line& line : LinesOf(text)) {
    if (line.text.startsWith('[')) {
      const qsizetype end = line.text.indexOf(']');
      if (end < 0) return std::nullopt;
      const QByteArrayView name = line.text.sliced(1, end - 1).trimmed();
      if (name.compare("general", Qt::CaseInsensitive) == 0) {
        section.clear();
      } else if (name.compare("%general", Qt::CaseInsensitive) == 0) {
        section = QString::fromLatin1(name.sliced(1)) + u'/';
      } else {
        section = UnescapedKey(name) + u'/';
      }
      continue;
    }
    if (line.equals < 0) continue;  // as QSettings, which reads the other lines
    const QByteArrayView key = line.text.first(line.equals).trimmed();
    if (key.isEmpty()) continue;
    QString value;
    QStringList list;
    if (!UnescapedValue(line.text.sliced(line.equals + 1), value, list)) {
      entries.insert(section + UnescapedKey(key), ValueOf(value));
      continue;
    }
    QVariantList values;
    bool typed = false;  // an item in one of Qt's forms of a type makes a list of values
    for (const QString& item : list) {
      values.append(ValueOf(item));
      typed = typed || (item.startsWith(u'@') && !item.startsWith(u"@@"));
    }
    if (typed) {
      entries.insert(section + UnescapedKey(key), values);
    } else {
      for (QString& item : list) item = ValueOf(item).toString();
      entries.insert(section + UnescapedKey(key), list);
    }
  }
  return entries;
}

QByteArray SettingsText(const SettingsEntries& entries) {
  QMap<QString, SettingsEntries> sections;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const qsizetype slash = entry.key().indexOf(u'/');
    const QString group = slash < 0 ? QString() : entry.key().left(slash);
    sections[group].insert(slash < 0 ? entry.key() : entry.key().sliced(slash + 1), entry.value());
  }
  QByteArray text;
  for (auto section = sections.begin(); section != sections.end(); ++section) {
    if (!text.isEmpty()) text += '\n';
    const QString name = EscapedKey(section.key());
    if (section.key().isEmpty()) {
      text += "[General]\n";
    } else if (name.compare(u"general", Qt::CaseInsensitive) == 0) {
      text += "[%General]\n";
    } else {
      text += "[" + name.toLatin1() + "]\n";
    }
    for (auto entry = section->begin(); entry != section->end(); ++entry) {
      text += EscapedKey(entry.key()).toLatin1() + '=';
      if (entry.value().typeId() == QMetaType::QStringList || entry.value().typeId() == QMetaType::QVariantList) {
        const QVariantList items = entry.value().toList();
        if (items.isEmpty()) text += "@Invalid()";
        for (qsizetype i = 0; i < items.size(); ++i) {
          if (i > 0) text += ", ";
          AppendEscaped(TextOf(items[i]), text);
        }
      } else {
        AppendEscaped(TextOf(entry.value()), text);
      }
      text += '\n';
    }
  }
  return text;
}

}  // namespace tarvelo::ui
