#pragma once
// Texts typed on a UTF-8 terminal, turned into the Windows-1250 bytes that the engine works on.

#include <string>
#include <string_view>

namespace tarvelo::cli {

// `utf8` as Windows-1250 bytes; a character that code page cannot hold, or a byte that is no
// valid UTF-8, becomes "?". With `capitals`, every letter is upper-cased first, as a field that
// forces capitals would type it.
std::string ToWindows1250(std::string_view utf8, bool capitals);

// True when the text holds a character of code below 32, which would break a line of the file.
bool HasControlCharacter(std::string_view text);

}  // namespace tarvelo::cli
