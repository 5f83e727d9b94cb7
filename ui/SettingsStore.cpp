#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <span>
#include <string_view>
#include <system_error>

#include "TextCodec.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

namespace tarvelo::ui {
namespace {

// Where QSettings keeps an application's settings in a file of its own; on Windows and macOS the
// system's place is no such file.
QString UsualPath() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  return QString();
#else
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
         QCoreApplication::organizationName() + "/" + QCoreApplication::applicationName() + ".conf";
#endif
}

}  // namespace

SettingsStore::SettingsStore(QString path) : path_(path.isEmpty() ? UsualPath() : std::move(path)) {}

bool SettingsStore::Load() {
  entries_.clear();
  if (path_.isEmpty()) {
    const QSettings native;
    if (native.status() != QSettings::NoError) return Refuse("the system's settings cannot be read.");
    for (const QString& key : native.allKeys()) entries_.insert(key, native.value(key));
    return true;
  }
  QByteArray text;
  try {
    FileSource source(PathToEngine(path_), FileUse::Kept);
    text.resize(qsizetype(source.Size()));
    qsizetype read = 0;
    for (std::size_t got; (got = source.Read(std::span<char>(text.data() + read, text.size() - read))) != 0;) {
      read += qsizetype(got);
    }
  } catch (const FileError& error) {
    if (error.code() == std::errc::no_such_file_or_directory) return true;  // nothing kept yet
    return Refuse(FromEngine(error.what()));
  }
  if (std::optional<SettingsEntries> entries = ParseSettingsText(text)) entries_ = std::move(*entries);
  return true;
}

bool SettingsStore::Save() {
  if (refused_) return false;
  if (path_.isEmpty()) {
    QSettings native;
    native.clear();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) native.setValue(entry.key(), entry.value());
    native.sync();
    return native.status() == QSettings::NoError || Fail("the system's settings cannot be written.");
  }
  const QByteArray text = SettingsText(entries_);
  QDir().mkpath(QFileInfo(path_).absolutePath());
  try {
    FileSink sink(PathToEngine(path_), FileUse::Kept);
    sink.Write(std::string_view(text.constData(), std::size_t(text.size())));
    sink.Commit();
  } catch (const FileError& error) {
    return Fail(FromEngine(error.what()));
  }
  return true;
}

void SettingsStore::Remove(const QString& key) {
  const QString under = key + "/";
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    entry = entry.key() == key || entry.key().startsWith(under) ? entries_.erase(entry) : std::next(entry);
  }
}

std::optional<QString> SettingsStore::TakeProblem() {
  if (told_ || problem_.isEmpty()) return std::nullopt;
  told_ = true;
  return problem_;
}

bool SettingsStore::Fail(const QString& reason) {
  if (problem_.isEmpty()) problem_ = "The settings could not be kept: " + reason;
  return false;
}

bool SettingsStore::Refuse(const QString& reason) {
  refused_ = true;
  return Fail(reason + "\nThe window starts without them and leaves the file as it is.");
}

}  // namespace tarvelo::ui
