#include "Console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tarvelo::cli {
namespace {

// A stream in memory whose text the test reads back.
class Stream {
 public:
  Stream() : file_(std::tmpfile()) {}
  ~Stream() { std::fclose(file_); }
  std::FILE* get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

const std::string kClear = "\r" + std::string(48, ' ') + "\r";

ConversionResult Failed(RunOutcome outcome, std::string text) {
  ConversionResult result;
  result.outcome = outcome;
  result.failure = RunFailure{};
  result.failure->text = std::move(text);
  return result;
}

TEST(ConsoleTest, DrawsAProgressBarAtMostTenTimesASecondAndClearsItBeforeAnError) {
  Stream out, err;
  Console console(false, true, out.get(), err.get());
  console.ShowProgress(0, 4096);
  for (std::uint64_t done = 1; done <= 2048; ++done) console.ShowProgress(done, 4096);  // no redraw so soon
  console.PrintError("Error in line <CALL:1>X<EOR>");
  EXPECT_EQ(err.Text(), "\r[" + std::string(40, ' ') + "] 0%" + kClear + "Error in line <CALL:1>X<EOR>\n");
  EXPECT_EQ(out.Text(), "");
}

struct ReportCase {
  std::string name;
  ConversionResult result;
  bool quiet;
  int status;
  std::string out;
  std::string err;
};

class ConsoleReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ConsoleReportTest, PrintsWhatTheRunGaveWhereAScriptLooksForIt) {
  Stream out, err;
  Console console(GetParam().quiet, false, out.get(), err.get());
  EXPECT_EQ(console.Report(GetParam().result, "x.log"), GetParam().status);
  EXPECT_EQ(out.Text(), GetParam().out);
  EXPECT_EQ(err.Text(), GetParam().err);
}

ConversionResult Completed(std::vector<Warning> warnings) {
  ConversionResult result;
  result.qsoLines = 1;
  result.warnings = std::move(warnings);
  return result;
}

const std::string kSummary =
    "Cabrillo file is saved as:\nx.log\n1 QSO line written.\n\n"
    "No SENT GROUPS added to the Cabrillo file - please check your ADIF file!\n\n"
    "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!\n";
const std::vector<Warning> kWarnings = {{WarningKind::NoSentExchange, 1, 4, {}, "1 QSO has no sent exchange (line 4 of the ADIF file)."},
                                        {WarningKind::BadCall, 2, 5, {}, "Two."}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleReportTest,
    ::testing::Values(
        ReportCase{"Summary", Completed({}), false, 0, kSummary, ""},
        ReportCase{"WarningsOnTheErrors", Completed(kWarnings), false, 0, kSummary,
                   "warning: 1 QSO has no sent exchange (line 4 of the ADIF file).\nwarning: Two.\n"},
        ReportCase{"QuietKeepsTheWarnings", Completed(kWarnings), true, 0, "",
                   "warning: 1 QSO has no sent exchange (line 4 of the ADIF file).\nwarning: Two.\n"},
        ReportCase{"FileFailure", Failed(RunOutcome::FileFailure, "Cannot write \"x.log\": No space left on device"),
                   false, 1, "", "Cannot write \"x.log\": No space left on device\n"},
        ReportCase{"RecordError", Failed(RunOutcome::RecordError, "Error in line 4: MODE is missing.\n<EOR>"), true, 1,
                   "", "Error in line 4: MODE is missing.\n<EOR>\n"},
        ReportCase{"NoContestName", Failed(RunOutcome::NoContestName, ""), false, 1, "",
                   "No contest name given.\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelo::cli
