// Prints tarvelo-convert's bash completion script; the build runs it to make the installed file.

#include <cstdio>

#include "Completion.h"

int main() {
  const std::string script = tarvelo::cli::BashCompletion();
  return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() ? 0 : 1;
}
