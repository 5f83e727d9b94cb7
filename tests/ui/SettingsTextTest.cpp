// The settings file's text as QSettings writes and reads it: each kind of value and key written
// byte for byte as QSettings writes it, and texts kept by hand read as QSettings reads them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QSize>

#include "SettingsText.h"
#include "TestFiles.h"

namespace tarvelo {
namespace {

using test::ReadBytes;
using test::TempDir;
using ui::ParseSettingsText;
using ui::SettingsEntries;
using ui::SettingsText;

// The file QSettings writes for `entries`.
QByteArray QtText(const TempDir& dir, const SettingsEntries& entries) {
  const QString path = QString::fromStdString((dir.path() / "qt.conf").string());
  {
    QSettings settings(path, QSettings::IniFormat);
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) settings.setValue(entry.key(), entry.value());
  }
  return QByteArray::fromStdString(ReadBytes(path.toStdString()));
}

// What QSettings reads from `text`; none for a format error.
std::optional<SettingsEntries> QtEntries(const TempDir& dir, const QByteArray& text) {
  static int files = 0;
  const std::string path = dir.Write("read" + std::to_string(files++) + ".conf", text.toStdString());
  const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return std::nullopt;
  SettingsEntries entries;
  for (const QString& key : settings.allKeys()) entries.insert(key, settings.value(key));
  return entries;
}

struct ValueCase {
  std::string name;
  QString key;
  QVariant value;
};

class SettingsTextValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SettingsTextValueTest, IsWrittenAndReadAsQSettingsDoes) {
  TempDir dir;
  const SettingsEntries entries{{GetParam().key, GetParam().value}};
  const QByteArray qt = QtText(dir, entries);
  EXPECT_EQ(SettingsText(entries), qt);
  const std::optional<SettingsEntries> ours = ParseSettingsText(qt);
  const std::optional<SettingsEntries> theirs = QtEntries(dir, SettingsText(entries));
  ASSERT_TRUE(ours.has_value());
  ASSERT_TRUE(theirs.has_value());
  EXPECT_EQ(*ours, *theirs);
  ASSERT_EQ(ours->keys(), QStringList{GetParam().key});
  // What the window gets back: a text, or the value of Qt's own form of its type.
  const QVariant back = ours->value(GetParam().key);
  if (GetParam().value.typeId() == QMetaType::QString || GetParam().value.typeId() == QMetaType::Int ||
      GetParam().value.typeId() == QMetaType::Bool) {
    EXPECT_EQ(back.toString(), GetParam().value.toString());
  } else {
    EXPECT_EQ(back, GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTextValueTest,
    ::testing::Values(
        ValueCase{"Plain", "station/call", "DL1ABC"}, ValueCase{"Letters", "station/name", QString("J\u00d6RG \u0141\u00d3D\u0179")},
        ValueCase{"BeyondTheFirstPlane", "station/club", QString("\U0001F4FB CLUB")},
        ValueCase{"Empty", "station/email", ""}, ValueCase{"Semicolon", "station/address1", "A; B"},
        ValueCase{"Comma", "station/address2", "HAUPTSTR. 1, BERLIN"}, ValueCase{"Equals", "period/contestId", "A=B"},
        ValueCase{"BlanksAtTheEnds", "station/address3", "  two blanks  "},
        ValueCase{"QuotesAndBackslashes", "files/lastFolder", "C:\\logs\\\"2024\""},
        ValueCase{"ControlCharacters", "exchange/sentText", QString("a\tb\nc\rd\x01" "e\x1f" "f\x7f")},
        ValueCase{"NulBeforeADigit", "exchange/sentField", QString::fromLatin1("x\0" "1a", 4)},
        ValueCase{"AtTheStart", "contest/otherName", "@MY SPRINT"}, ValueCase{"TwoAtsAtTheStart", "contest/otherName", "@@X"},
        ValueCase{"NoGroup", "format", 1}, ValueCase{"YesNo", "exchange/autoIncrease", true},
        ValueCase{"KeyUnderKeys", "parts/arrl-sweepstakes/sent/p", "A"},
        ValueCase{"KeyOfOtherCharacters", "parts/my layout/sent/\u00fc&x", "B"},
        ValueCase{"GroupNamedGeneral", "General/x", "y"}, ValueCase{"Size", "window/size", QSize(1024, 768)},
        ValueCase{"Rectangle", "window/frame", QRect(-8, 20, 640, 480)},
        ValueCase{"Bytes", "window/state", QByteArray("\x00\x01\xff ab;c", 8)}),
    [](const auto& info) { return info.param.name; });

struct TextCase {
  std::string name;
  QByteArray text;
};

class SettingsTextReadingTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SettingsTextReadingTest, ReadsWhatQSettingsReads) {
  TempDir dir;
  EXPECT_EQ(ParseSettingsText(GetParam().text), QtEntries(dir, GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTextReadingTest,
    ::testing::Values(
        TextCase{"CommentsAndBlankLines", "; kept by hand\n\n[station]\n  call = DL1ABC  \n;name=x\nname=JO ; a remark\n"},
        TextCase{"CrLfAndByteOrderMark", "\xEF\xBB\xBF[General]\r\nformat=1\r\n[station]\r\ncall=X1Y\r\n"},
        TextCase{"QuotedAcrossALine", "[station]\nname=\"TWO\nLINES\"\nclub=\"A=B;C\"  \n"},
        TextCase{"BackslashGoesOnWithTheNextLine", "[station]\naddress1=FIRST \\\n SECOND\nemail=a\\\r\nb\n"},
        TextCase{"Escapes", "[x]\na=\\x41\\102\\?\\'\\q\\\nb=\\x\nc=tail  \\t  \nd=end\\"},
        TextCase{"Lists", "[x]\na=one, two ,\"three, four\"\nb=@Invalid()\nc=@String(@x)\nd=@Size(1 2), @@y\n"},
        TextCase{"KeysOfEscapes", "[%General]\nk=1\n[my%20group]\na\\b=2\n%U00FC%41=3\nbad%zz=4\n"},
        TextCase{"LaterKeyWins", "[s]\na=1\n[s]\na=2\n"},
        TextCase{"CharactersCutOff", "[x]\na=ab\xC3\nb=\")\xF3,/v (\"\nc=q\xE9\\tz\n"},
        TextCase{"AListWithAnItemOfAType", "[x]\na=@na, b\nb=@@c, d\n"},
        TextCase{"ALineWithoutEquals", "[station]\ncall=X1Y\nno equals here\n"},
        TextCase{"ASectionNotClosed", "[station\ncall=X1Y\n"}, TextCase{"Binary", QByteArray("\x00\xff\x01[[[=\n\x7f", 10)}),
    [](const auto& info) { return info.param.name; });

TEST(SettingsTextTest, ManyEntriesMakeTheFileQSettingsReadsBack) {
  TempDir dir;
  const SettingsEntries entries{{"format", "1"},
                                {"station/call", "DL1ABC"},
                                {"station/name", QString("J\u00d6RG")},
                                {"category/location", "EMA  - Eastern Massachusetts"},
                                {"parts/naqp/sent/name", "JOE, JR."},
                                {"parts/naqp/received/qth", "@STATE|VE_PROV"},
                                {"zz/last", " x "}};
  EXPECT_EQ(QtEntries(dir, SettingsText(entries)), entries);
  EXPECT_EQ(ParseSettingsText(QtText(dir, entries)), entries);
}

}  // namespace
}  // namespace tarvelo
