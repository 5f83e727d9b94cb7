#pragma once
// The command line of tarvelo-convert, turned into the options of one conversion run.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tarvelo/Conversion.h"
#include "tarvelo/Layout.h"
#include "tarvelo/Options.h"

namespace tarvelo::cli {

// A command line that cannot be run: an unknown option, a value outside its list, a conflict.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  ConversionOptions options;
  std::string contestAnswer;  // the answer to the contest question, for "all other contests"
  bool quiet = false;
  bool exitNow = false;       // answered without a run: --help, --version, --print-layout, or no arguments
  std::string exitText;       // what it prints
  int exitStatus = 0;         // 0: exitText goes to stdout; else it goes to stderr, and this is the exit status
};

// Reads the layout file that --layout names; throws LayoutError.
using LayoutReader = std::function<std::shared_ptr<const LayoutFile>(const std::string& path)>;

// What tarvelo-convert prints for a command line it cannot run: "tarvelo-convert: MESSAGE", a line
// feed, and a line that points to --help.
std::string UsageErrorText(std::string_view message);

// UsageErrorText for a refusal of the options' checks: its message, and for the refusals whose
// message speaks of the window's controls, the option to give.
std::string RefusalText(const Refusal& refusal);

// Parses `args` (without the program name), a --layout file read by `readLayout`. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args, const LayoutReader& readLayout = ReadLayoutFile);

}  // namespace tarvelo::cli
