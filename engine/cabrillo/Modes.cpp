/*
 * Answers questions about modes by walking the tables of Modes.h in order, with a fallback for a
 * mode that no row covers.
 */
#include "cabrillo/Modes.h"

#include <algorithm>
#include <string>

#include "tarvelo/Choices.h"

namespace tarvelo {

bool modes::Holds(std::string_view mode, std::string_view text) { return mode.find(text) != std::string_view::npos; }

std::string_view MapModeReference(std::string_view mode, ModeMapping mapping) {
  if (mode.empty()) return "";
  // The first match decides: "PSK31" holds "PSK" and gives "PS" under ModeMapping::Distinct,
  // otherwise "RY".
  for (const AdifMode& row : kAdifModes) {
    const bool matches = row.match == ModeMatch::Is ? mode == row.adif : mode.find(row.adif) != std::string_view::npos;
    if (matches) return WrittenAs(row, mapping);
  }
  return kOtherDigitalMode;
}

std::string_view DefaultReport(std::string_view code) {
  for (const CabrilloMode& mode : kCabrilloModes) {
    if (mode.code == code) return mode.report;
  }
  return kOtherModeReport;
}

// Keeps two-character keys for Allows to compare: "FM" keeps PH and FM. A category in no row keeps
// none, which Any reports.
AllowedModes::AllowedModes(std::string_view category) {
  if (category.empty()) return;  // the rows' unused places are empty
  for (const CabrilloMode& mode : kCabrilloModes) {
    if (std::find(mode.categories.begin(), mode.categories.end(), category) != mode.categories.end()) {
      keys_[count_++] = bytes::Key2(mode.code);
    }
  }
}

// With the present rows this gives "RTTY-RY, PSK31-PS, HELL-HE".
std::string DistinctModesLabel() {
  std::string label;
  for (const AdifMode& row : kAdifModes) {
    if (row.label.empty()) continue;
    if (!label.empty()) label += ", ";
    label.append(row.label).append("-").append(WrittenAs(row, ModeMapping::Distinct));
  }
  return label;
}

}  // namespace tarvelo
