// Runs the window tests headless: the platform must be chosen before the application exists.

#include <gtest/gtest.h>

#include <QtGlobal>

#include "GeneralErrorBox.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The build lists the tests to register them; that needs no application, whose start-up notes
  // (no XDG_RUNTIME_DIR on a build machine) would land in the build's output.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvelo::ui::TarveloApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
