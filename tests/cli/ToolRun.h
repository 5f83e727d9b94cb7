#pragma once
// Runs the built tarvelo-convert as a script would, on every system.

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace tarvelo::test {

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The built program.
std::filesystem::path ToolPath();

// Runs the program with `args` in `folder`, with no standard input, and returns its exit status and
// what it wrote to stdout and stderr. On Windows the console's line ends ("\r\n") read as "\n"
// unless `raw`.
ToolResult RunTool(const std::vector<std::string>& args, const TempDir& folder, bool raw = false);

}  // namespace tarvelo::test
