// tarvelo-convert: converts an ADIF contest log into a Cabrillo 3.0 log from the command line.

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "ConsoleHost.h"
#include "ConversionRun.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  // A file size limit must fail the write, which the run reports and cleans up after, rather
  // than end the program with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  cli::Command command;
  try {
    command = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const cli::UsageError& error) {
    std::fprintf(stderr, "tarvelo-convert: %s\nRun tarvelo-convert --help for the options.\n", error.what());
    return 2;
  }
  if (command.exitNow) {
    std::fputs(command.exitText.c_str(), stdout);
    return 0;
  }

  cli::ConsoleHost host(command.contestAnswer, command.quiet, ::isatty(STDERR_FILENO) != 0);
  switch (RunConversion(command.options, host)) {
    case RunOutcome::Completed:
    case RunOutcome::PreviewTooBig:
      return 0;
    case RunOutcome::Refused:
      return 2;
    case RunOutcome::NoContestName:
      host.PrintError("No contest name given.");
      return 1;
    case RunOutcome::NoHeaderEnd:
    case RunOutcome::RecordError:
    case RunOutcome::FileFailure:
    case RunOutcome::OtherFailure:
      break;
  }
  return 1;
}
