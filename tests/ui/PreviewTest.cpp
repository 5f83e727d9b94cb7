// The preview window's buttons: the folder of the file opened in the desktop's file manager, and the
// whole file copied.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ModalCloser.h"
#include "TestFiles.h"
#include "Unit3.h"
#include "UrlCatcher.h"

namespace tarvelo {
namespace {

using test::ModalCloser;
using test::TempDir;

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    path = dir.Write("k1ab.log", "START-OF-LOG: 3.0\r\nCALLSIGN: K1AB\r\nEND-OF-LOG:\r\n");
    EXPECT_TRUE(preview.LoadPreview(path));
    preview.ShowPreview("K1AB.LOG");
  }

  TempDir dir;
  std::string path;
  TForm2 preview;
};

TEST_F(PreviewTest, OpenFolderOpensTheFilesFolderThroughTheDesktop) {
  test::UrlCatcher desktop("file");
  QTest::mouseClick(preview.OpenFolderButton, Qt::LeftButton);
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absolutePath()));
  EXPECT_EQ(desktop.opened[0].toLocalFile(), QString::fromStdString(dir.path().string()));
}

TEST_F(PreviewTest, AFolderTheDesktopCannotShowIsSaid) {
  // The offscreen platform of the tests has no desktop to show a folder in.
  ModalCloser closer;
  preview.OpenFolderClick();
  ASSERT_EQ(closer.boxes.size(), 1u);
  EXPECT_EQ(closer.boxes[0].caption, "Tarvelo");
  EXPECT_EQ(closer.boxes[0].text,
            "Cannot show the folder \"" + QString::fromStdString(dir.path().string()) + "\" in a file manager.");
}

TEST_F(PreviewTest, CopyPutsTheWholeFileOnTheClipboard) {
  QApplication::clipboard()->clear();
  QTest::mouseClick(preview.CopyButton, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "START-OF-LOG: 3.0\nCALLSIGN: K1AB\nEND-OF-LOG:\n");
  // A file too big for the view leaves nothing to copy.
  preview.MaxTextBytes = 10;
  EXPECT_FALSE(preview.LoadPreview(path));
  EXPECT_FALSE(preview.CopyButton->isEnabled());
  EXPECT_TRUE(preview.OpenFolderButton->isEnabled());
}

}  // namespace
}  // namespace tarvelo
