// Renders both windows to PNG files for the README: screenshot OUTPUT_FOLDER SAMPLE_CABRILLO_FILE.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SAMPLE_CABRILLO_FILE\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TForm1 form1;
  TForm2 form2;
  form1.SetPreview(&form2);
  form1.Edit2->setText("YU1ABC");
  form1.Edit3->setText("RADIO CLUB BEOGRAD");
  form1.Edit4->setText("PETAR PETROVIC");
  form1.Edit5->setText("yu1abc@example.org");
  form1.Edit6->setText("BULEVAR 1");
  form1.Edit7->setText("11000 BEOGRAD");
  form1.Memo1->setPlainText("Great conditions on 15 m, thanks for all the QSOs!");
  form1.ComboBox1->setCurrentIndex(14);
  form1.ComboBox1Change();
  form1.Edit12->setText("05 DX");
  form1.Edit11->setText("SRX");
  form1.Edit13->setText("STATE");
  form1.Edit1->setText("/home/yu1abc/logs/cqww-rtty.adi");
  form1.show();
  form2.LoadPreview(argv[2]);
  form2.ShowPreview("YU1ABC.LOG");
  QApplication::processEvents();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool saved = form1.grab().save(folder + "/main-window.png") && form2.grab().save(folder + "/preview-window.png");
  return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
