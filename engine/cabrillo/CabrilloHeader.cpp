/*
 * Writes the header of a Cabrillo log from the conversion options, one tagged line at a time in a
 * fixed order. Some tags are written even when their value is empty, while others are left out
 * then. Each line built from an option has its control characters replaced before it reaches the
 * writer.
 */
#include "cabrillo/CabrilloHeader.h"

#include <string>

#include "options/CallUsed.h"
#include "tarvelo/Layout.h"
#include "text/Text.h"

namespace tarvelo {
namespace {

void WriteTagged(LineWriter& out, std::string_view tag, std::string_view value) {
  std::string line(tag);
  line += value;
  // A control character would break the line or reach a reader's terminal.
  if (MayHoldControlCharacters(line)) ReplaceControlCharacters(line, [](std::size_t) {});
  out.WriteLine(line);
}

void WriteTaggedIfAny(LineWriter& out, std::string_view tag, std::string_view value) {
  if (!value.empty()) WriteTagged(out, tag, value);
}

}  // namespace

void WriteCabrilloHeader(const ConversionOptions& options, LineWriter& out) {
  const ContestEntry* contest = options.Contest;
  // With no contest chosen the tag stands without a name; a contest that asks for its name takes
  // the one in the options instead of its own.
  WriteTagged(out, "CONTEST: ", contest == nullptr ? std::string_view{} : contest->asksName ? options.ContestName : contest->name);
  WriteTagged(out, "CALLSIGN: ", CallUsedOf(options));
  WriteTagged(out, "CATEGORY-OPERATOR: ", options.CategoryOperator);
  WriteTagged(out, "CATEGORY-BAND: ", options.CategoryBand);
  WriteTagged(out, "CATEGORY-MODE: ", options.CategoryMode);
  WriteTagged(out, "CATEGORY-POWER: ", options.CategoryPower);
  WriteTagged(out, "CATEGORY-TRANSMITTER: ", options.CategoryTransmitter);
  WriteTagged(out, "CATEGORY-STATION: ", options.CategoryStation);
  WriteTaggedIfAny(out, "CATEGORY-TIME: ", options.CategoryTime);
  WriteTaggedIfAny(out, "CATEGORY-OVERLAY: ", options.CategoryOverlay);
  WriteTagged(out, "CATEGORY-ASSISTED: ", options.CategoryAssisted);
  WriteTagged(out, "LOCATION: ", options.LocationCode);
  // Either pointer may be null, so both are tested before the layout is read. Trimming comes
  // before the test for an empty value, so a locator of blanks writes no line.
  if (contest != nullptr && contest->layout != nullptr && contest->layout->gridLocator) {
    WriteTaggedIfAny(out, "GRID-LOCATOR: ", UpperCase(Trim(options.GridLocator)));
  }
  WriteTagged(out, "CLAIMED-SCORE: ", options.ClaimedScore);
  WriteTagged(out, "CLUB: ", options.Club);
  WriteTagged(out, "NAME: ", options.OperatorName);
  // The first address line is written even when empty, the next two only when filled.
  WriteTagged(out, "ADDRESS: ", options.Address1);
  WriteTaggedIfAny(out, "ADDRESS: ", options.Address2);
  WriteTaggedIfAny(out, "ADDRESS: ", options.Address3);
  WriteTagged(out, "OPERATORS: ", options.Operators);
  out.WriteLine(kCreatedByLine);
  WriteTaggedIfAny(out, "EMAIL: ", options.Email);
  for (const std::string& line : options.Soapbox) WriteTagged(out, "SOAPBOX: ", UpperCase(line));
}

}  // namespace tarvelo
