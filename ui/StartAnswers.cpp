#include "StartAnswers.h"

#include <string_view>

#include "tarvelo/Version.h"

namespace tarvelo::ui {

std::optional<std::string> StartAnswer(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "-h" || word == "--help") {
      return std::string(
          "Usage: tarvelo [OPTION]...\n"
          "Opens the Tarvelo window, which turns a contest log in ADIF (.adi) into a Cabrillo 3.0 log.\n"
          "\n"
          "  -h, --help     show this help and exit\n"
          "  -v, --version  show the version and exit\n"
          "\n"
          "Qt's own options, such as -style NAME, are taken too.\n"
          "The window remembers the station in Qt's settings: ~/.config/Tarvelo/Tarvelo.conf on Linux.\n"
          "tarvelo-convert converts a log without the window.\n");
    }
    if (word == "-v" || word == "--version") {
      return "tarvelo " + std::string(kVersion) + "\n" + std::string(kLicenceLines) + "\n";
    }
  }
  return std::nullopt;
}

}  // namespace tarvelo::ui
