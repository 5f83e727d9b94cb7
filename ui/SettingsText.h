#pragma once
// The settings file's text: Qt's INI form, as QSettings writes and reads it, so that a file kept by
// an earlier version of the window reads as it did. Keys are "group/name" ("station/call"); a key
// without a group stands in "[General]".

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvelo::ui {

// The entries of a settings file by key.
using SettingsEntries = QMap<QString, QVariant>;

// The entries of `text` as QSettings reads them: each value a QString (a QStringList where a comma
// outside quotes makes a list); Qt's "@ByteArray(...)", "@Size(...)", "@Point(...)" and "@Rect(...)"
// as those types, "@Invalid()" and Qt's other stored types as an invalid value; a line without "="
// is passed over. None where QSettings finds the text malformed: a section without its "]".
std::optional<SettingsEntries> ParseSettingsText(QByteArrayView text);

// The text of `entries` as QSettings writes it: "[General]", then a section for each group, in the
// order of their names; each value as its text (QVariant::toString) or as Qt's form of the types above.
QByteArray SettingsText(const SettingsEntries& entries);

}  // namespace tarvelo::ui
