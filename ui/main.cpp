// Tarvelo: turns a contest log in ADIF into a Cabrillo 3.0 log.

#include <QLineEdit>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "GeneralErrorBox.h"
#include "SettingsStore.h"
#include "StartAnswers.h"
#include "Unit1.h"
#include "Unit3.h"
#include "tarvelo/Streams.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  if (const std::optional<std::string> answer = tarvelo::ui::StartAnswer(argc, argv)) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }
#ifdef SIGXFSZ
  // A file size limit must fail the write, which the run reports and cleans up after, rather
  // than end the program with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // An interrupted run leaves no temporary file behind.
  tarvelo::RemoveTemporaryFilesOnSignals();
  tarvelo::ui::TarveloApplication application(argc, argv);
  QApplication::setApplicationName("Tarvelo");
  QApplication::setOrganizationName("Tarvelo");
  // The platform's usual place: ~/.config/Tarvelo/Tarvelo.conf on Linux, the registry on Windows.
  tarvelo::ui::SettingsStore settings;
  Form1 = new TForm1;
  Form1->UseSettings(&settings);
  Form1->show();
  Form2 = new TForm2;
  Form1->SetPreview(Form2);
  Form1->Edit2->setFocus();
  const int status = QApplication::exec();
  delete Form2;
  delete Form1;
  return status;
}
