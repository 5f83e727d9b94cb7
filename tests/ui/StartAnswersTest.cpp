// The window program's help and version: answered without a display, as on a machine without one.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "StartAnswers.h"
#include "tarvelo/Version.h"

namespace tarvelo {
namespace {

struct AnswerCase {
  std::string name;
  QString option;
  std::string starts;  // how the answer begins
};

class StartAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(StartAnswerTest, TheProgramAnswersWithoutADisplay) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(TARVELO_WINDOW_PROGRAM, {GetParam().option});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::string answer = program.readAllStandardOutput().toStdString();
  EXPECT_EQ(answer.substr(0, GetParam().starts.size()), GetParam().starts) << answer;
  EXPECT_EQ(program.readAllStandardError().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartAnswerTest,
    ::testing::Values(AnswerCase{"Help", "--help", "Usage: tarvelo [OPTION]...\n"},
                      AnswerCase{"ShortHelp", "-h", "Usage: tarvelo [OPTION]...\n"},
                      AnswerCase{"Version", "--version", "tarvelo " + std::string(kVersion) + "\n" + std::string(kLicenceLines) + "\n"},
                      AnswerCase{"ShortVersion", "-v", "tarvelo " + std::string(kVersion) + "\n"}),
    [](const auto& info) { return info.param.name; });

TEST(StartAnswerTest, AnyOtherCommandLineOpensTheWindow) {
  const char* const none[] = {"tarvelo"};
  EXPECT_FALSE(ui::StartAnswer(1, none));
  const char* const qtOwn[] = {"tarvelo", "-style", "fusion"};
  EXPECT_FALSE(ui::StartAnswer(3, qtOwn));
  const char* const later[] = {"tarvelo", "-style", "fusion", "--version"};
  EXPECT_TRUE(ui::StartAnswer(4, later));
}

}  // namespace
}  // namespace tarvelo
