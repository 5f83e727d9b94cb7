// Tarvelo: turns a contest log in ADIF into a Cabrillo 3.0 log.

#include <QLineEdit>

#include "GeneralErrorBox.h"
#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char** argv) {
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
