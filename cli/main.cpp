// tarvelo-convert: converts an ADIF contest log into a Cabrillo 3.0 log from the command line.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "CommandLine.h"
#include "Console.h"
#include "TerminalText.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

namespace {

bool ErrorsOnTerminal() {
#ifdef _WIN32
  return ::_isatty(::_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

// Runs the command `args` (UTF-8, the program's name left out) and returns its exit status.
int Convert(const std::vector<std::string>& args) {
  using namespace tarvelo;
  // An interrupted run leaves no temporary file behind.
  tarvelo::RemoveTemporaryFilesOnSignals();
  cli::Command command;
  try {
    command = cli::ParseCommandLine(args);
  } catch (const cli::UsageError& error) {
    cli::WriteAll(stderr, cli::TerminalSafe(cli::UsageErrorText(error.what())));
    return 2;
  }
  if (command.exitNow && command.exitStatus != 0) {
    cli::WriteAll(stderr, command.exitText);
    return command.exitStatus;
  }
  if (command.exitNow) {
    if (cli::WriteAll(stdout, command.exitText)) return 0;
    const std::error_code error(errno != 0 ? errno : EIO, std::generic_category());
    cli::WriteAll(stderr, "tarvelo-convert: Cannot write to standard output: " + error.message() + "\n");
    return 1;
  }

  // With the Cabrillo file on standard output, the summary goes with the warnings to standard error.
  const std::string output = OutputPathFor(command.options);
  const bool fileOnStdout = output == "-" || output == "/dev/stdout" || output == "/dev/fd/1" || output == "/proc/self/fd/1";
  cli::Console console(command.quiet, ErrorsOnTerminal(), fileOnStdout ? stderr : stdout);
  ConversionOptions& options = command.options;
  if (const auto refusal = CheckOptions(options)) {
    cli::WriteAll(stderr, cli::TerminalSafe(cli::RefusalText(*refusal)));
    return 2;
  }
  if (options.Contest->asksName) options.ContestName = ContestNameFromAnswer(command.contestAnswer);
  const ConversionResult result =
      ConvertFile(options, [&](std::uint64_t done, std::uint64_t total) { console.ShowProgress(done, total); });
  return console.Report(result, output == "-" ? "standard output" : output);
}

}  // namespace

#ifdef _WIN32

namespace {

std::string Utf8Of(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// The console shows the program's UTF-8 texts as they are meant while it runs, and its own code page
// again afterwards.
class Utf8Console {
 public:
  Utf8Console() : before_(::GetConsoleOutputCP()) { ::SetConsoleOutputCP(CP_UTF8); }
  ~Utf8Console() {
    if (before_ != 0) ::SetConsoleOutputCP(before_);
  }

 private:
  UINT before_;
};

}  // namespace

// The arguments as typed, whatever the code page: Windows hands them over as wide text.
int wmain(int argc, wchar_t** argv) {
  const Utf8Console console;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8Of(argv[i]));
  return Convert(args);
}

#else

int main(int argc, char** argv) {
  // A file size limit must fail the write, which the run reports and cleans up after, rather
  // than end the program with its temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  return Convert(std::vector<std::string>(argv + 1, argv + argc));
}

#endif
