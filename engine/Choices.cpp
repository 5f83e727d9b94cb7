#include "Choices.h"

#include "Text.h"

namespace tarvelo {

const std::array<std::string_view, 25> kContests = {
    "",           "AP-SPRINT",   "ARRL-10",        "ARRL-160",      "ARRL-DX-CW",     "ARRL-DX-SSB", "ARRL-RTTY",
    "CQ-160-CW",  "CQ-160-SSB",  "CQ-WPX-CW",      "CQ-WPX-RTTY",   "CQ-WPX-SSB",     "CQ-WW-CW",    "CQ-WW-SSB",
    "CQ-WW-RTTY", "IARU-HF",     "JIDX-CW",        "JIDX-SSB",      "NEQP",           "OCEANIA-DX-CW",
    "OCEANIA-DX-SSB", "PACCdigi", "SPDX CONTEST",  "STEW-PERRY",    "all other contests",
};

ContestPreset PresetFor(int index) {
  switch (index) {
    case 2: return {"10M", ""};
    case 3: return {"160M", ""};
    case 4: return {"", "CW"};
    case 5: return {"", "SSB"};
    case 6: return {"", "RTTY"};
    case 7: return {"160M", "CW"};
    case 8: return {"160M", "SSB"};
    case 9: return {"ALL", "CW"};
    case 10: return {"ALL", "RTTY"};
    case 11: return {"ALL", "SSB"};
    case 12: return {"ALL", "CW"};
    case 13: return {"ALL", "SSB"};
    case kContestCqWwRtty: return {"", "RTTY", true};
    case 16: return {"", "CW"};
    case 17: return {"", "SSB"};
    case 18: return {"", "CW"};
    case kContestOceaniaDxCw: return {"", "CW"};
    case 20: return {"", "SSB"};
    case kContestPaccDigi: return {"", "DIGITAL", false, "MY_GRIDSQUARE", "GRIDSQUARE"};
    case kContestSpdx: return {"ALL", ""};
    default: return {};
  }
}

const std::array<std::string_view, 3> kOperatorCategories = {"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
const std::array<std::string_view, 13> kBandCategories = {"ALL", "160M", "80M", "40M", "20M", "15M", "10M",
                                                          "6M",  "2M",   "222", "432", "902", "1.2G"};
const std::array<std::string_view, 7> kModeCategories = {"CW", "SSB", "MIXED", "RTTY", "PSK31", "SSTV", "DIGITAL"};
const std::array<std::string_view, 3> kPowerCategories = {"LOW", "HIGH", "QRP"};
const std::array<std::string_view, 2> kAssistedCategories = {"ASSISTED", "NON-ASSISTED"};
const std::array<std::string_view, 5> kTransmitterCategories = {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
const std::array<std::string_view, 8> kStationCategories = {"FIXED", "MOBILE", "PORTABLE", "ROVER",
                                                            "EXPEDITION", "HQ", "SCHOOL", ""};
const std::array<std::string_view, 4> kTimeCategories = {"", "6-HOURS", "12-HOURS", "24-HOURS"};
const std::array<std::string_view, 5> kOverlayCategories = {"", "ROOKIE", "TB-WIRES", "NOVICE-TECH", "OVER-50"};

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

std::optional<std::string_view> LocationForCode(std::string_view code) {
  for (std::string_view entry : kLocations) {
    if (EqualNoCase(entry.substr(0, entry.find(' ')), code)) return entry;
  }
  return std::nullopt;
}

}  // namespace tarvelo
