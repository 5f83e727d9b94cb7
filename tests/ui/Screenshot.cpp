// Renders the windows to PNG files for the README:
//   ui_screenshot OUTPUT_FOLDER SAMPLE_CABRILLO_FILE   the two windows, drawn offscreen
//   ui_screenshot --screen SCREEN.png                  the whole screen of the display the program runs
//                                                     on, with the main window fitted to it; fails when
//                                                     the window's frame does not lie wholly on it

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Unit1.h"
#include "Unit3.h"
#include "tarvelo/Version.h"

namespace {

// The sample file with the program's version in place of "{version}".
bool LoadSample(TForm2& preview, const char* sample, QTemporaryFile& copy) {
  QFile file(QString::fromLocal8Bit(sample));
  if (!file.open(QIODevice::ReadOnly) || !copy.open()) return false;
  copy.write(file.readAll().replace("{version}", QByteArray(tarvelo::kVersion.data(), qsizetype(tarvelo::kVersion.size()))));
  copy.close();
  return preview.LoadPreview(copy.fileName().toStdString());
}

void FillIn(TForm1& form) {
  form.Edit2->setText("YU1ABC");
  form.Edit3->setText("RADIO CLUB BEOGRAD");
  form.Edit4->setText("PETAR PETROVIC");
  form.Edit5->setText("yu1abc@example.org");
  form.Edit6->setText("BULEVAR 1");
  form.Edit7->setText("11000 BEOGRAD");
  form.Memo1->setPlainText("Great conditions on 15 m, thanks for all the QSOs!");
  form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("CQ-WW-RTTY"));
  form.ComboBox1Change();
  form.Edit12->setText("05 DX");
  form.Edit11->setText("SRX");
  form.Edit13->setText("STATE");
  form.Edit1->setText("/home/yu1abc/logs/cqww-rtty.adi");
}

// Handles events for `ms` milliseconds, so that the window system shows what was asked.
void Settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  const bool wholeScreen = argc == 3 && std::strcmp(argv[1], "--screen") == 0;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SAMPLE_CABRILLO_FILE\n       %s --screen SCREEN.png\n", argv[0], argv[0]);
    return 2;
  }
  if (!wholeScreen) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TForm1 form1;
  TForm2 form2;
  form1.SetPreview(&form2);
  FillIn(form1);
  form1.show();
  if (wholeScreen) {
    // The window fits itself again once the window manager has framed it.
    Settle(1000);
    const QRect frame = form1.frameGeometry();
    const QRect screen = form1.screen()->geometry();
    std::printf("%s: the window's frame %dx%d at %d,%d on a screen of %dx%d (logical pixels)\n", argv[2], frame.width(),
                frame.height(), frame.x(), frame.y(), screen.width(), screen.height());
    if (!screen.contains(frame)) {
      std::fprintf(stderr, "%s: the window does not lie wholly on the screen\n", argv[2]);
      return EXIT_FAILURE;
    }
    return form1.screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2])) ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  QTemporaryFile sample;
  if (!LoadSample(form2, argv[2], sample)) return EXIT_FAILURE;
  form2.ShowPreview("YU1ABC.LOG");
  // The window as large as it wants to be, whatever the size of the offscreen screen.
  form1.resize(form1.sizeHint());
  QApplication::processEvents();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool saved = form1.grab().save(folder + "/main-window.png") && form2.grab().save(folder + "/preview-window.png");
  return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
