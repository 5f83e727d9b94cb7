#pragma once
// The preview window: the Cabrillo file a run has just written, read-only.

#include <QWidget>

#include <string>

class QPlainTextEdit;

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Replaces the text with the file at `path`; false, leaving it empty, when the file is larger than
  // the view holds. Throws tarvelo::FileError when the file cannot be read.
  bool LoadPreview(const std::string& path);
  // Captions the window and shows it in front.
  void ShowPreview(const QString& caption);

  // The most text the view takes, in bytes.
  qint64 MaxTextBytes = qint64{64} << 20;

  QPlainTextEdit* Memo1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// The one preview window of the program.
extern TForm2* Form2;
