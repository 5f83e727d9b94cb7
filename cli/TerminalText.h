#pragma once
// Texts typed on a terminal that cannot go into the file.

#include <string>
#include <string_view>

namespace tarvelo::cli {

// True when the text holds a character of code below 32 or DEL (127), which would break a line of the
// file or reach a reader's terminal.
bool HasControlCharacter(std::string_view text);

// The text as a terminal may be given it: each control character but the line feed, and each UTF-8
// C1 code, as "?", so that no escape sequence in a log, a path or an option reaches the terminal.
std::string TerminalSafe(std::string_view text);

}  // namespace tarvelo::cli
