#pragma once
// What the window program answers without opening a window: its help and its version.

#include <optional>
#include <string>

namespace tarvelo::ui {

// The text that the command line `argv` (`argc` words, the program's name first) asks for instead
// of the window: the help for -h or --help, the version for -v or --version; none for any other
// command line, whose words are left to Qt (-style, -platform, ...).
std::optional<std::string> StartAnswer(int argc, const char* const* argv);

}  // namespace tarvelo::ui
