#include "CabrilloHeader.h"

#include <string>

#include "Choices.h"
#include "Text.h"

namespace tarvelo {
namespace {

void WriteTagged(LineWriter& out, std::string_view tag, std::string_view value) {
  std::string line(tag);
  line += value;
  out.WriteLine(line);
}

void WriteTaggedIfAny(LineWriter& out, std::string_view tag, std::string_view value) {
  if (!value.empty()) WriteTagged(out, tag, value);
}

}  // namespace

std::optional<std::string> ContestNameFor(const ConversionOptions& options, ConversionHost& host) {
  if (options.ContestIndex != kContestOther) return options.ContestName;
  std::string contest = UpperCase(Trim(host.AskText("TARVELO", "Insert Contest's Name", "")));
  if (contest.empty()) return std::nullopt;
  return contest;
}

void WriteCabrilloHeader(const ConversionOptions& options, std::string_view contest, LineWriter& out) {
  WriteTagged(out, "CONTEST: ", contest);
  WriteTagged(out, "CALLSIGN: ", options.CallUsed);
  WriteTagged(out, "CATEGORY-OPERATOR: ", options.CategoryOperator);
  WriteTagged(out, "CATEGORY-BAND: ", options.CategoryBand);
  WriteTagged(out, "CATEGORY-MODE: ", options.CategoryMode);
  WriteTagged(out, "CATEGORY-POWER: ", options.CategoryPower);
  WriteTagged(out, "CATEGORY-TRANSMITTER: ", options.CategoryTransmitter);
  WriteTagged(out, "CATEGORY-STATION: ", options.CategoryStation);
  WriteTaggedIfAny(out, "CATEGORY-TIME: ", options.CategoryTime);
  WriteTaggedIfAny(out, "CATEGORY-OVERLAY: ", options.CategoryOverlay);
  WriteTagged(out, "CATEGORY-ASSISTED: ", options.CategoryAssisted);
  const std::size_t blank = options.Location.find(' ');
  WriteTagged(out, "LOCATION: ",
              blank == std::string::npos ? std::string_view{} : std::string_view(options.Location).substr(0, blank));
  WriteTagged(out, "CLAIMED-SCORE: ", options.ClaimedScore);
  WriteTagged(out, "CLUB: ", options.Club);
  WriteTagged(out, "NAME: ", options.OperatorName);
  WriteTagged(out, "ADDRESS: ", options.Address1);
  WriteTaggedIfAny(out, "ADDRESS: ", options.Address2);
  WriteTaggedIfAny(out, "ADDRESS: ", options.Address3);
  WriteTagged(out, "OPERATORS: ", options.Operators);
  out.WriteLine(kCreatedByLine);
  WriteTaggedIfAny(out, "EMAIL: ", options.Email);
  for (const std::string& line : options.Soapbox) WriteTagged(out, "SOAPBOX: ", UpperCase(line));
}

}  // namespace tarvelo
