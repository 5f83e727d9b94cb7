// Runs the window tests headless: the platform must be chosen before the application exists.

#include <gtest/gtest.h>

#include <QtGlobal>

#include "GeneralErrorBox.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvelo::ui::TarveloApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
