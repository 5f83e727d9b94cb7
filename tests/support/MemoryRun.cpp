/*
 * Runs a conversion from a MemorySource into a MemorySink and returns the result together with
 * what the sink holds as committed. TestHeader spells out the header expected of a run with
 * TestOptions, and WithVersion fills in the version so that expected texts follow it.
 */
#include "MemoryRun.h"

#include "tarvelo/Choices.h"
#include "tarvelo/Version.h"

namespace tarvelo::test {

ConversionOptions TestOptions() {
  ConversionOptions options;
  options.CallUsed = "X1Y";
  options.Contest = FindContest("IARU-HF");
  return options;
}

MemoryRun ConvertInMemory(const ConversionOptions& options, std::string_view adif) {
  MemorySource source(adif, "log.adi");
  MemorySink sink;
  MemoryRun run;
  run.result = RunConversion(options, source, sink);
  run.file = sink.Committed();
  return run;
}

std::string TestHeader() {
  return WithVersion(
      "START-OF-LOG: 3.0\r\n"
      "CONTEST: IARU-HF\r\nCALLSIGN: X1Y\r\nCATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: ALL\r\n"
      "CATEGORY-MODE: CW\r\nCATEGORY-POWER: LOW\r\nCATEGORY-TRANSMITTER: ONE\r\nCATEGORY-STATION: FIXED\r\n"
      "CATEGORY-ASSISTED: ASSISTED\r\nLOCATION: DX\r\nCLAIMED-SCORE: 0\r\nCLUB: \r\nNAME: \r\nADDRESS: \r\n"
      "OPERATORS: \r\nCREATED-BY: TARVELO V.{version}\r\n");
}

std::string WithVersion(std::string text) {
  // The 9 is the length of "{version}". Each search starts again from the front, so the loop ends
  // only because kVersion does not contain the placeholder.
  for (std::size_t at; (at = text.find("{version}")) != std::string::npos;) text.replace(at, 9, kVersion);
  return text;
}

}  // namespace tarvelo::test
