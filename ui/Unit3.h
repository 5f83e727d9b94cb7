#pragma once
// The preview window: the Cabrillo file a run has just written, read-only, with buttons that open
// its folder and copy it.

#include <QString>
#include <QWidget>

#include <string>

class QPlainTextEdit;
class QPushButton;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Replaces the text with the file at `path`; false, leaving it empty, when the file is larger than
  // the view holds. Throws tarvelo::FileError when the file cannot be read.
  bool LoadPreview(const std::string& path);
  // Captions the window and shows it in front.
  void ShowPreview(const QString& caption);

  // "Open folder": shows the folder of the file last loaded in the desktop's file manager (through
  // QDesktopServices::openUrl); a folder that cannot be shown is said in the general error box.
  void OpenFolderClick();
  // "Copy": puts the whole text of the file on the clipboard.
  void CopyClick();

  // The most text the view takes, in bytes.
  qint64 MaxTextBytes = qint64{64} << 20;

  QPlainTextEdit* Memo1;
  QPushButton* OpenFolderButton;
  QPushButton* CopyButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QString path_;  // the file last loaded
};

// The one preview window of the program.
extern TForm2* Form2;
