#include "TerminalText.h"

namespace tarvelo::cli {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) return true;
  }
  return false;
}

}  // namespace tarvelo::cli
