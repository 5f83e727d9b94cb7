// libFuzzer target: arbitrary bytes as the ADIF source of a conversion run, under options taken
// from the input's first bytes. Nothing may crash, hang, or write anything but the output file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ConversionRun.h"
#include "RecordingHost.h"

namespace {

constexpr std::size_t kOptionBytes = 8;

const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tarvelo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

tarvelo::ConversionOptions OptionsFrom(const std::uint8_t* bytes) {
  using namespace tarvelo;
  static const char* const kFields[] = {"STX", "SRX", "STATE", "GRIDSQUARE", "MY_GRIDSQUARE", "QTH", "NAME", "X"};
  static const char* const kTexts[] = {"1", "15 DX", "", "2147483646", "$7F", "007", "-3", "ABC"};
  ConversionOptions o;
  o.CallUsed = "X1Y/P";
  o.ContestIndex = 1 + bytes[0] % 24;
  o.ContestName = "TEST";
  o.SentGroupSource = static_cast<SentSource>(bytes[1] % 3);
  o.SentGroupText = kTexts[bytes[2] % 8];
  o.AutoIncrease = (bytes[2] & 0x80) != 0;
  o.SentGroupField = kFields[bytes[3] % 8];
  o.ReceivedGroupSource = static_cast<ReceivedSource>(bytes[4] % 2);
  o.ReceivedGroupField = kFields[(bytes[4] >> 1) % 8];
  o.SecondFieldEnabled = (bytes[5] & 1) != 0;
  o.SecondReceivedField = kFields[(bytes[5] >> 1) % 8];
  o.StateAsSrx = (bytes[5] & 0x80) != 0;
  o.DigitalModeMapping = static_cast<ModeMapping>(bytes[6] % 2);
  o.SerialFormat = static_cast<SerialWidth>(bytes[7] % 3);
  o.Soapbox = {"fuzz"};
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kOptionBytes) return 0;
  const std::filesystem::path source = WorkFolder() / "source.adi";
  if (std::FILE* file = std::fopen(source.c_str(), "wb")) {
    std::fwrite(data + kOptionBytes, 1, size - kOptionBytes, file);
    std::fclose(file);
  }
  tarvelo::ConversionOptions options = OptionsFrom(data);
  options.SourceFile = source.string();
  options.OutputFile = (WorkFolder() / "out.log").string();
  tarvelo::test::RecordingHost host;
  host.answers.push_back("FUZZ CONTEST");
  tarvelo::RunConversion(options, host);
  return 0;
}
