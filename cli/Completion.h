#pragma once
// The bash completion of tarvelo-convert, made from the program's own options and lists so that it
// cannot fall behind them.

#include <string>

namespace tarvelo::cli {

// A bash script that completes tarvelo-convert's options, the values of those that take one from a
// list (contests, categories, locations, the choices --help shows in braces), and names of ADIF
// files (*.adi, *.adif in any letter case) and folders elsewhere.
std::string BashCompletion();

}  // namespace tarvelo::cli
