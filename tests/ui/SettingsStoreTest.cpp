// The settings file where QSettings kept it, replaced whole; a path that is no regular file of the
// user's, which the window neither reads nor writes, and says so once.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "ModalCloser.h"
#include "SettingsStore.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "Unit3.h"

namespace tarvelo {
namespace {

using test::FileNames;
using test::FolderContents;
using test::ModalCloser;
using test::TempDir;

TEST(SettingsStoreTest, KeepsTheSettingsWhereQSettingsKeptThem) {
  TempDir dir;
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  const QString organization = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path().string()));
  QCoreApplication::setOrganizationName("Tarvelo");
  QCoreApplication::setApplicationName("Tarvelo");
  const QString ours = ui::SettingsStore().Path();
  const QString qt = QSettings().fileName();
  qputenv("XDG_CONFIG_HOME", config);
  QCoreApplication::setOrganizationName(organization);
  QCoreApplication::setApplicationName(application);
  EXPECT_EQ(ours, qt);
  EXPECT_EQ(ours.toStdString(), (dir.path() / "Tarvelo" / "Tarvelo.conf").string());
}

// What a settings path may be, set up in the test's folder.
struct UnkeptCase {
  std::string name;
  // Makes what the path leads to, holding the station "KEPT1" where it is a file, and returns the
  // path; may skip the test.
  std::function<std::string(const TempDir& dir)> make;
  std::string reason;  // why the settings are not kept, "{path}" for the path; empty: they are kept
  bool asAnotherUser = false;  // run as root, the window runs as the user 65534, whose the files are
};

constexpr unsigned kAnotherUser = 65534;
const std::string kKept = "[General]\nformat=1\n\n[station]\ncall=KEPT1\n";

// The user the window runs as for a while: `user` where the tests run as root, else as it is.
class RunningAs {
 public:
  explicit RunningAs(bool another) : switched_(another && ::geteuid() == 0) {
    if (switched_) {
      EXPECT_EQ(::seteuid(kAnotherUser), 0);
    }
  }
  ~RunningAs() {
    if (switched_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }

 private:
  bool switched_;
};

// Skips the test where it does not run as root; a caller that goes on checks IsSkipped().
void NeedsRoot(const char* what) {
  if (::geteuid() != 0) GTEST_SKIP() << what << " needs root";
}

// A link named "link" in the test's folder to `target`.
std::string LinkTo(const TempDir& dir, const std::string& target) {
  std::filesystem::create_symlink(target, dir.path() / "link");
  return (dir.path() / "link").string();
}

ino_t InodeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

class UnkeptSettingsTest : public ::testing::TestWithParam<UnkeptCase> {
 protected:
  UnkeptSettingsTest() {
    form.SetPreview(&preview);
    form.Beep = [] {};
  }
  TempDir dir;
  TForm2 preview;
  TForm1 form;
};

TEST_P(UnkeptSettingsTest, AreNeitherReadNorWrittenAndTheWindowSaysSoOnce) {
  const std::string path = GetParam().make(dir);
  if (IsSkipped() || HasFatalFailure()) return;
  const std::vector<std::string> before = FolderContents(dir.path());
  const bool existed = std::filesystem::exists(path);
  const ino_t inode = existed ? InodeOf(path) : 0;
  const auto kind = std::filesystem::symlink_status(path).type();
  const std::vector<std::string> names = FileNames(dir.path());
  // Held open, so that its inode cannot be taken by a file made later.
  std::ifstream older;
  if (GetParam().reason.empty() && existed) older.open(path);
  ui::SettingsStore settings(QString::fromStdString(path));
  ModalCloser closer;
  QString shown;
  {
    RunningAs user(GetParam().asAnotherUser);
    form.UseSettings(&settings);  // a FIFO must not hang it
    shown = form.Edit2->text();
    form.Edit2->setText("NEW1");
    form.SaveSettings();  // after a run
    form.SaveSettings();  // and at Exit
  }
  if (GetParam().reason.empty()) {
    EXPECT_TRUE(closer.boxes.empty());
    EXPECT_EQ(shown, existed ? "KEPT1" : "");
    ui::SettingsStore next(QString::fromStdString(path));
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.Value("station/call").toString(), "NEW1");
    if (existed) {
      EXPECT_NE(InodeOf(path), inode);  // replaced, never written in place
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);  // a link stays a link
      EXPECT_EQ(FileNames(dir.path()), names);  // no temporary file left
    } else {
      EXPECT_EQ(FileNames(std::filesystem::path(path).parent_path()), std::vector<std::string>{"Tarvelo.conf"});
    }
    return;
  }
  std::string reason = GetParam().reason;
  reason.replace(reason.find("{path}"), 6, path);
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Warning");
  EXPECT_EQ(closer.boxes[0].icon, QMessageBox::Warning);
  EXPECT_EQ(closer.boxes[0].text.toStdString(), "The settings could not be kept: " + reason +
                                                    "\nThe window starts without them and leaves the file as it is.");
  EXPECT_EQ(shown, "");  // nothing read
  EXPECT_EQ(FolderContents(dir.path()), before);  // nothing written, nothing left beside it
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnkeptSettingsTest,
    ::testing::Values(
        UnkeptCase{"RegularFile", [](const TempDir& dir) { return dir.Write("Tarvelo.conf", kKept); }, ""},
        UnkeptCase{"NoFileYet", [](const TempDir& dir) { return (dir.path() / "Tarvelo" / "Tarvelo.conf").string(); }, ""},
        UnkeptCase{"TheUsersLink", [](const TempDir& dir) { return LinkTo(dir, dir.Write("Tarvelo.conf", kKept)); }, ""},
        UnkeptCase{"RootsLink",
                   [](const TempDir& dir) {
                     NeedsRoot("a link of root's to another user's file");
                     if (::testing::Test::IsSkipped()) return std::string();
                     const std::string file = dir.Write("Tarvelo.conf", kKept);
                     EXPECT_EQ(::chown(file.c_str(), kAnotherUser, kAnotherUser), 0);
                     EXPECT_EQ(::chown(dir.path().c_str(), kAnotherUser, kAnotherUser), 0);
                     return LinkTo(dir, file);
                   },
                   "", true},
        UnkeptCase{"AnotherUsersLink",
                   [](const TempDir& dir) {
                     const std::string link = LinkTo(dir, dir.Write("victim.conf", kKept));
                     test::GiveLinkTo(link, 4321);
                     return link;
                   },
                   "\"{path}\" is a link owned by another user; not followed!"},
        UnkeptCase{"DeviceNode",
                   [](const TempDir& dir) {
                     test::MakeDeviceNode((dir.path() / "Tarvelo.conf").string());
                     return (dir.path() / "Tarvelo.conf").string();
                   },
                   "\"{path}\" is a device, not a regular file!"},
        UnkeptCase{"LinkToADeviceNode",
                   [](const TempDir& dir) {
                     test::MakeDeviceNode((dir.path() / "device").string());
                     return LinkTo(dir, (dir.path() / "device").string());
                   },
                   "\"{path}\" is a device, not a regular file!"},
        UnkeptCase{"Fifo",
                   [](const TempDir& dir) {
                     test::MakeFifo((dir.path() / "Tarvelo.conf").string());
                     return (dir.path() / "Tarvelo.conf").string();
                   },
                   "\"{path}\" is a FIFO, not a regular file!"},
        UnkeptCase{"Folder",
                   [](const TempDir& dir) {
                     std::filesystem::create_directory(dir.path() / "Tarvelo.conf");
                     return (dir.path() / "Tarvelo.conf").string();
                   },
                   "\"{path}\" is a folder, not a regular file!"},
        UnkeptCase{"UnreadableFile",
                   [](const TempDir& dir) {
                     const std::string file = dir.Write("Tarvelo.conf", kKept);
                     EXPECT_EQ(::chmod(file.c_str(), 0), 0);
                     // The folder is the user's, who could replace the file it cannot read.
                     if (::geteuid() == 0) {
                       EXPECT_EQ(::chown(dir.path().c_str(), kAnotherUser, kAnotherUser), 0);
                     }
                     return file;
                   },
                   "Cannot open \"{path}\": Permission denied", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo
