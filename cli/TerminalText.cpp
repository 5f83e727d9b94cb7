/*
 * Walks text byte by byte, to report control characters or to replace them.
 */
#include "TerminalText.h"

namespace tarvelo::cli {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Uncast, bytes above 127 would be negative where char is signed, and count as below 32.
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return false;
}

std::string TerminalSafe(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if ((c < 32 && c != '\n') || c == 127 || c1) {
      safe += '?';
      // U+0085 arrives as C2 85; skipping the 85 gives one "?" for the pair.
      if (c1) ++i;
    } else {
      safe += text[i];
    }
  }
  return safe;
}

}  // namespace tarvelo::cli
