#pragma once
// The main window shown as the program shows it, with its preview, for a window test to work in.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <QTest>

#include "Unit1.h"
#include "Unit3.h"

namespace tarvelo::test {

class ShownWindowTest : public ::testing::Test {
 protected:
  ShownWindowTest() {
    form.SetPreview(&preview);
    form.Beep = [this] { ++beeps; };
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // The user chooses the contest named `name` from the list.
  void ChooseContest(const QString& name) {
    const int index = form.ComboBox1->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    form.ComboBox1->setCurrentIndex(index);
    emit form.ComboBox1->activated(index);
  }

  TForm2 preview;
  TForm1 form;
  int beeps = 0;  // how often the window beeped
};

}  // namespace tarvelo::test
