// Tarvelo: turns a contest log in ADIF into a Cabrillo 3.0 log.

#include <QLineEdit>

#include <csignal>

#include "GeneralErrorBox.h"
#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char** argv) {
  // A file size limit must fail the write, which the run reports and cleans up after, rather
  // than end the program with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  tarvelo::ui::TarveloApplication application(argc, argv);
  QApplication::setApplicationName("Tarvelo");
  Form1 = new TForm1;
  Form1->show();
  Form2 = new TForm2;
  Form1->SetPreview(Form2);
  Form1->Edit2->setFocus();
  const int status = QApplication::exec();
  delete Form2;
  delete Form1;
  return status;
}
