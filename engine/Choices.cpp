/*
 * Holds the fixed choices that describe a log and looks up text in them. Searches run from the
 * front, ignore letter case and give back the list's own entry, so "ssb" comes back as "SSB". The
 * results point into the searched list instead of owning text, and those from the constant arrays
 * here stay valid for the whole program.
 */
#include "tarvelo/Choices.h"

#include "Text.h"

namespace tarvelo {

namespace {
constexpr GroupAlignment kRight = GroupAlignment::Right;
constexpr GroupAlignment kAsIs = GroupAlignment::AsIs;
}  // namespace

// name, band, mode, alignment, second field, sent field, received field, sent field cut, asks name
const std::array<ContestEntry, 24> kContests = {{
    {"AP-SPRINT", "", "", kRight},
    {"ARRL-10", "10M"},
    {"ARRL-160", "160M"},
    {"ARRL-DX-CW", "", "CW"},
    {"ARRL-DX-SSB", "", "SSB"},
    {"ARRL-RTTY", "", "RTTY"},
    {"CQ-160-CW", "160M", "CW"},
    {"CQ-160-SSB", "160M", "SSB"},
    {"CQ-WPX-CW", "ALL", "CW"},
    {"CQ-WPX-RTTY", "ALL", "RTTY"},
    {"CQ-WPX-SSB", "ALL", "SSB"},
    {"CQ-WW-CW", "ALL", "CW"},
    {"CQ-WW-SSB", "ALL", "SSB"},
    {"CQ-WW-RTTY", "", "RTTY", GroupAlignment::Left, true},
    {"IARU-HF"},
    {"JIDX-CW", "", "CW"},
    {"JIDX-SSB", "", "SSB"},
    {"NEQP", "", "CW"},
    {"OCEANIA-DX-CW", "", "CW", kRight},
    {"OCEANIA-DX-SSB", "", "SSB"},
    {"PACCdigi", "", "DIGITAL", GroupAlignment::Left, false, "MY_GRIDSQUARE", "GRIDSQUARE", 4},
    {"SPDX CONTEST", "ALL", "", kAsIs},
    {"STEW-PERRY", "", "", kAsIs},
    {"all other contests", "", "", kAsIs, false, "", "", 0, true},
}};

// Null means that the name is not in the table, so callers must test for it. No entry has an empty
// name, so empty text gives null as well.
const ContestEntry* FindContest(std::string_view name) {
  for (const ContestEntry& entry : kContests) {
    if (EqualNoCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

// The entry is found by position, so "all other contests" must stay the last row of kContests. The
// declared size must also match the rows: with 25 declared and 24 given, back() would be an entry
// without a name.
const ContestEntry& OtherContests() { return kContests.back(); }

const std::array<std::string_view, 3> kOperatorCategories = {"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
// The band presets in kContests use the spellings of this list, and the mode presets those of
// kModeCategories. A change of spelling has to be made in both places.
const std::array<std::string_view, 13> kBandCategories = {"ALL", "160M", "80M", "40M", "20M", "15M", "10M",
                                                          "6M",  "2M",   "222", "432", "902", "1.2G"};
const std::array<std::string_view, 7> kModeCategories = {"CW", "SSB", "MIXED", "RTTY", "PSK31", "SSTV", "DIGITAL"};
const std::array<std::string_view, 3> kPowerCategories = {"LOW", "HIGH", "QRP"};
const std::array<std::string_view, 2> kAssistedCategories = {"ASSISTED", "NON-ASSISTED"};
const std::array<std::string_view, 5> kTransmitterCategories = {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
// The blank entry leaves the station open, but the header writes the CATEGORY-STATION tag even
// then.
const std::array<std::string_view, 8> kStationCategories = {"FIXED", "MOBILE", "PORTABLE", "ROVER",
                                                            "EXPEDITION", "HQ", "SCHOOL", ""};
// A blank here or in the overlay list makes the header leave the whole tag out.
const std::array<std::string_view, 4> kTimeCategories = {"", "6-HOURS", "12-HOURS", "24-HOURS"};
const std::array<std::string_view, 5> kOverlayCategories = {"", "ROOKIE", "TB-WIRES", "NOVICE-TECH", "OVER-50"};

// Each entry must start with its code and have a blank right after it, because LocationCodeOf cuts
// there. The codes are all different, so the first match is the only one.
const std::array<std::string_view, 81> kLocations = {
    "DX   - outside USA and Canada",
    "AB   - Alberta (Canada)",
    "AK   - Alaska",
    "AL   - Alabama",
    "AR   - Arkansas",
    "AZ   - Arizona",
    "BC   - British Columbia (Canada)",
    "CO   - Colorado",
    "CT   - Connecticut",
    "DE   - Delaware",
    "EB   - East Bay",
    "EMA  - Eastern Massachusetts",
    "ENY  - Eastern New York",
    "EPA  - Eastern Pennsylvania",
    "EWA  - Eastern Washington",
    "GA   - Georgia",
    "IA   - Iowa",
    "ID   - Idaho",
    "IL   - Illinois",
    "IN   - Indiana",
    "KS   - Kansas",
    "KY   - Kentucky",
    "LA   - Louisiana",
    "LAX  - Los Angeles",
    "MAR  - Maritime (Canada)",
    "MB   - Manitoba (Canada)",
    "MDC  - Maryland-DC",
    "ME   - Maine",
    "MI   - Michigan",
    "MN   - Minnesota",
    "MO   - Missouri",
    "MS   - Mississippi",
    "MT   - Montana",
    "NC   - North Carolina",
    "ND   - North Dakota",
    "NE   - Nebraska",
    "NFL  - Northern Florida",
    "NH   - New Hampshire",
    "NL   - Newfoundland/Labrador (Canada)",
    "NLI  - New York City-Long Island",
    "NM   - New Mexico",
    "NNJ  - Northern New Jersey",
    "NNY  - Northern New York",
    "NT   - Northwest Territories (Canada)",
    "NTX  - North Texas",
    "NV   - Nevada",
    "OH   - Ohio",
    "OK   - Oklahoma",
    "ON   - Ontario (Canada)",
    "OR   - Oregon",
    "ORG  - Orange",
    "PAC  - Pacific",
    "PR   - Puerto Rico",
    "QC   - Quebec (Canada)",
    "RI   - Rhode Island",
    "SB   - Santa Barbara",
    "SC   - South Carolina",
    "SCV  - Santa Clara Valley",
    "SD   - South Dakota",
    "SDG  - San Diego",
    "SF   - San Francisco",
    "SFL  - Southern Florida",
    "SJV  - San Joaquin Valley",
    "SK   - Saskatchewan (Canada)",
    "SNJ  - Southern New Jersey",
    "STX  - South Texas",
    "SV   - Sacramento Valley",
    "TN   - Tennessee",
    "UT   - Utah",
    "VA   - Virginia",
    "VI   - Virgin Islands",
    "VT   - Vermont",
    "WCF  - West Central Florida",
    "WI   - Wisconsin",
    "WMA  - Western Massachusetts",
    "WNY  - Western New York",
    "WPA  - Western Pennsylvania",
    "WTX  - West Texas",
    "WV   - West Virginia",
    "WWA  - Western Washington",
    "WY   - Wyoming",
};

std::optional<std::string_view> ListEntryFor(std::span<const std::string_view> list, std::string_view typed) {
  for (std::string_view entry : list) {
    // Blank entries are skipped, so empty text finds nothing even in a list that offers a blank,
    // such as kTimeCategories. A caller that accepts the blank choice has to test for it
    // separately.
    if (!entry.empty() && EqualNoCase(entry, typed)) return entry;
  }
  return std::nullopt;
}

// In "EMA  - Eastern Massachusetts" the first blank is at index 3, which gives "EMA". An entry
// without a blank comes back whole, because substr then runs to the end.
std::string_view LocationCodeOf(std::string_view entry) { return entry.substr(0, entry.find(' ')); }

// Whole codes are compared, not beginnings: "n" finds nothing, while "nc" gives "NC   - North
// Carolina". The result is the full entry, from which LocationCodeOf takes the code again.
std::optional<std::string_view> LocationForCode(std::string_view code) {
  for (std::string_view entry : kLocations) {
    if (EqualNoCase(LocationCodeOf(entry), code)) return entry;
  }
  return std::nullopt;
}

}  // namespace tarvelo
