// tarvelo-convert: converts an ADIF contest log into a Cabrillo 3.0 log from the command line.

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "TerminalText.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  // A file size limit must fail the write, which the run reports and cleans up after, rather
  // than end the program with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // An interrupted run leaves no temporary file behind.
  tarvelo::RemoveTemporaryFilesOnSignals();
  cli::Command command;
  try {
    command = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const cli::UsageError& error) {
    std::fprintf(stderr, "tarvelo-convert: %s\nRun tarvelo-convert --help for the options.\n",
                 cli::TerminalSafe(error.what()).c_str());
    return 2;
  }
  if (command.exitNow) {
    std::fputs(command.exitText.c_str(), stdout);
    return 0;
  }

  // With the Cabrillo file on standard output, the summary goes with the warnings to standard error.
  const std::string output = OutputPathFor(command.options);
  const bool fileOnStdout = output == "-" || output == "/dev/stdout" || output == "/dev/fd/1" || output == "/proc/self/fd/1";
  cli::Console console(command.quiet, ::isatty(STDERR_FILENO) != 0, fileOnStdout ? stderr : stdout);
  ConversionOptions& options = command.options;
  if (const auto refusal = CheckOptions(options)) {
    console.PrintError(*refusal);
    return 2;
  }
  if (options.Contest->asksName) options.ContestName = ContestNameFromAnswer(command.contestAnswer);
  const ConversionResult result =
      ConvertFile(options, [&](std::uint64_t done, std::uint64_t total) { console.ShowProgress(done, total); });
  return console.Report(result, output == "-" ? "standard output" : output);
}
