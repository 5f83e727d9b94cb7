#pragma once
// Texts typed on a terminal that cannot go into the file.

#include <string>
#include <string_view>

namespace tarvelo::cli {

// True when the text holds a character of code below 32, which would break a line of the file.
bool HasControlCharacter(std::string_view text);

}  // namespace tarvelo::cli
