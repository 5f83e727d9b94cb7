#include "ConsoleHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tarvelo::cli {
namespace {

// Everything written to `stream` so far.
std::string Contents(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(ConsoleHostTest, DrawsAProgressBarAndClearsItBeforeAnError) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ConsoleHost host("", false, true, out, err);
  host.SetProgressRange(4096);
  host.SetProgressPosition(0);
  host.SetProgressVisible(true);
  for (int i = 0; i < 2048; ++i) host.StepProgress();  // far within the tenth of a second: no redraw
  host.PrintError("Error in line <CALL:1>X<EOR>");
  const std::string clear = "\r" + std::string(48, ' ') + "\r";
  EXPECT_EQ(Contents(err), "\r[" + std::string(40, ' ') + "] 0%" + clear + "Error in line <CALL:1>X<EOR>\n");
  EXPECT_EQ(Contents(out), "");
  std::fclose(out);
  std::fclose(err);
}

TEST(ConsoleHostTest, WithoutATerminalNothingButTheTexts) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ConsoleHost host("MY TEST", false, false, out, err);
  host.SetProgressRange(10);
  host.SetProgressVisible(true);
  host.StepProgress();
  host.SetProgressVisible(false);
  host.ShowBox(BoxIcon::Information, "Information", "Cabrillo file is saved as:\nx.log\n");
  host.ShowFailure("Cannot write \"x.log\": No space left on device");
  EXPECT_EQ(host.AskText("TARVELO", "Insert Contest's Name", ""), "MY TEST");
  EXPECT_EQ(Contents(out), "Cabrillo file is saved as:\nx.log\n");
  EXPECT_EQ(Contents(err), "Cannot write \"x.log\": No space left on device\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(ConsoleHostTest, TheSummaryGoesToTheOutputAndEachWarningToTheErrorsQuietOrNot) {
  for (const bool quiet : {false, true}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ConsoleHost host("", quiet, false, out, err);
    host.ShowSummary("Cabrillo file is saved as:\nx.log\n", {"1 QSO has no sent exchange (line 4).", "Two."});
    EXPECT_EQ(Contents(out), quiet ? "" : "Cabrillo file is saved as:\nx.log\n");
    EXPECT_EQ(Contents(err), "warning: 1 QSO has no sent exchange (line 4).\nwarning: Two.\n");
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace tarvelo::cli
