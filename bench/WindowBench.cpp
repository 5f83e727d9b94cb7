// Times the window converting an ADIF file offscreen, the way Generate does, and counts how often
// the progress bar was repainted meanwhile. usage: window_bench FILE.adi
// Prints: seconds to the summary box (the conversion), seconds in all (with the preview), repaints.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QComboBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

#include "Unit1.h"
#include "Unit3.h"

namespace {

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.adi\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TForm1 form1;
  TForm2 form2;
  form1.SetPreview(&form2);
  form1.show();
  const QString source = QString::fromLocal8Bit(argv[1]);
  form1.PickFile = [&](QWidget*, const QString&) { return source; };
  form1.Button4Click();
  form1.Edit2->setText("YU1ABC");
  form1.ComboBox1->setCurrentIndex(12);
  PaintCounter counter;
  form1.ProgressBar1->installEventFilter(&counter);
  QElapsedTimer clock;
  double toSummary = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (toSummary == 0) toSummary = clock.nsecsElapsed() / 1e9;
      box->accept();
    }
  });
  closer.start(1);
  clock.start();
  form1.Button1Click();
  const double total = clock.nsecsElapsed() / 1e9;
  // seconds to the summary (the conversion), seconds in all (with the preview), progress repaints
  std::printf("%.3f %.3f %d\n", toSummary, total, counter.paints);
  return 0;
}
