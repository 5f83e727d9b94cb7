// libFuzzer target: arbitrary bytes as the ADIF source of a conversion run, under options taken
// from the input's first bytes. Nothing may crash, hang, or write anything but the output file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ConversionRun.h"
#include "FuzzInput.h"
#include "RecordingHost.h"

namespace {

const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tarvelo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < tarvelo::fuzz::kOptionBytes) return 0;
  const std::filesystem::path source = WorkFolder() / "source.adi";
  if (std::FILE* file = std::fopen(source.c_str(), "wb")) {
    std::fwrite(data + tarvelo::fuzz::kOptionBytes, 1, size - tarvelo::fuzz::kOptionBytes, file);
    std::fclose(file);
  }
  tarvelo::ConversionOptions options = tarvelo::fuzz::OptionsFrom(data);
  options.SourceFile = source.string();
  options.OutputFile = (WorkFolder() / "out.log").string();
  tarvelo::test::RecordingHost host;
  host.answers.push_back("FUZZ CONTEST");
  tarvelo::RunConversion(options, host);
  return 0;
}
