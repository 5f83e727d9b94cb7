#pragma once
// Where the window keeps its settings from one start to the next: the settings file, in Qt's INI
// form (~/.config/Tarvelo/Tarvelo.conf on Linux), or on Windows and macOS the system's own place
// through QSettings (the registry, ~/Library/Preferences). The file is read and replaced only as a
// regular file, or through links the user or root owns to one, as tarvelo-convert writes its
// output; a folder, a FIFO, a device or another user's link there is neither read nor written.
// The file is never written in place: a temporary file beside it, flushed, takes its place.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "SettingsText.h"

namespace tarvelo::ui {

class SettingsStore {
 public:
  // The settings file at `path`; empty: the platform's usual place for the application's name.
  explicit SettingsStore(QString path = QString());

  // Reads what is kept; a missing file keeps nothing yet, and a damaged or foreign one is ignored.
  // False when the file cannot be used: then nothing is read, and Save() writes nothing either.
  bool Load();
  // Keeps the entries; false when they cannot be kept (the file left as it was).
  bool Save();

  QVariant Value(const QString& key) const { return entries_.value(key); }
  void SetValue(const QString& key, const QVariant& value) { entries_.insert(key, value); }
  // Removes `key` and every key under it ("parts": "parts/...").
  void Remove(const QString& key);
  QStringList Keys() const { return entries_.keys(); }

  // What the window says when the settings could not be kept ("The settings could not be kept:"
  // and why), the first time it is asked after a failed Load() or Save(); none after that, so that
  // the user is told once.
  std::optional<QString> TakeProblem();

  const QString& Path() const { return path_; }

 private:
  // Notes why the settings could not be kept; false.
  bool Fail(const QString& reason);
  // Fail, for a file that is then neither read nor written.
  bool Refuse(const QString& reason);

  QString path_;  // empty: the system's own place
  SettingsEntries entries_;
  bool refused_ = false;  // the file could not be read: it is not written either
  QString problem_;
  bool told_ = false;
};

}  // namespace tarvelo::ui
