/*
 * Provides the contests, categories and locations a user can choose from, and looks typed text up
 * in them. The contests come from layout texts built into the engine: FileAt parses a text on
 * first use and keeps the result in a static slot, and the contest functions hand out pointers
 * into these parsed files. A layout's address therefore stays the same once it is parsed and can
 * serve as its identity. The category and location lists are fixed at compile time and reach other
 * code through spans.
 */
#include "tarvelo/Choices.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "cabrillo/Bands.h"
#include "cabrillo/BuiltInLayouts.h"
#include "text/Text.h"

namespace tarvelo {

namespace {

// The built-in layout files, each made into its layout and contests when first needed: a run reads
// only the file of its contest.
struct BuiltInFile {
  std::once_flag read;
  std::shared_ptr<const LayoutFile> file;
};

// The vector gets its full size at once, one slot per built-in layout, and must not grow: a
// once_flag can be neither copied nor moved.
std::span<BuiltInFile> Files() {
  static std::vector<BuiltInFile> files(BuiltInLayouts().size());
  return files;
}

// `index` must be below the number of built-in layouts. Threads that ask for the same slot wait
// for a single parse; if ParseLayout throws, the flag stays unset and the next call parses again.
const LayoutFile& FileAt(std::size_t index) {
  BuiltInFile& slot = Files()[index];
  std::call_once(slot.read, [&] {
    const BuiltInLayout& builtIn = BuiltInLayouts()[index];
    slot.file = ParseLayout(builtIn.text, std::string(builtIn.id) + ".toml");
  });
  return *slot.file;
}

// Compares in capitals, so that the case of a name does not affect its place in the list.
bool ComesBefore(const ContestEntry* a, const ContestEntry* b) {
  return std::lexicographical_compare(a->name.begin(), a->name.end(), b->name.begin(), b->name.end(),
                                      [](char x, char y) { return UpperChar(x) < UpperChar(y); });
}

}  // namespace

// The entry whose contest name the user has to type: with asksName set, a run with an empty
// ContestName ends as NoContestName. Of the layout files, only the one whose id is
// kOtherContestsLayout is parsed for it.
const ContestEntry& OtherContests() {
  static const ContestEntry other = [] {
    ContestEntry entry;
    entry.name = "all other contests";
    entry.asksName = true;
    const auto layouts = BuiltInLayouts();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      if (layouts[i].id == kOtherContestsLayout) entry.layout = &FileAt(i).layout;
    }
    return entry;
  }();
  return other;
}

// The first call parses every built-in layout. The list holds pointers to entries owned by the
// parsed files, so those files must never be replaced.
const std::vector<const ContestEntry*>& Contests() {
  static const std::vector<const ContestEntry*> list = [] {
    std::vector<const ContestEntry*> made;
    for (std::size_t i = 0; i < BuiltInLayouts().size(); ++i) {
      for (const ContestEntry& entry : FileAt(i).contests) made.push_back(&entry);
    }
    std::sort(made.begin(), made.end(), ComesBefore);
    // Added after the sort so that it stays last; sorted by its name it would stand among the
    // contests with A.
    made.push_back(&OtherContests());
    return made;
  }();
  return list;
}

// Searches the names listed beside each layout text, which need no parsing, and then parses only
// the file that lists the name. The other contests' entry is tried last; null means that the name
// is unknown.
const ContestEntry* FindContest(std::string_view name) {
  const auto layouts = BuiltInLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    for (std::string_view listed : layouts[i].contests) {
      if (EqualNoCase(listed, name)) return FileAt(i).ContestNamed(name);
    }
  }
  return EqualNoCase(name, OtherContests().name) ? &OtherContests() : nullptr;
}

// Finds the text by the address of the contest's layout, so a contest whose layout is not one of
// the built-in ones gives an empty view. The search parses each file up to the match.
std::string_view BuiltInLayoutText(const ContestEntry& contest) {
  const auto layouts = BuiltInLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (&FileAt(i).layout == contest.layout) return layouts[i].text;
  }
  return {};
}

namespace {

constexpr std::string_view kOperators[] = {"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
// "ALL", each band's category in the band list's order, then the other groups of bands.
constexpr auto kBands = [] {
  // An array's size must be known before it is filled, so the entries are counted first. The count
  // must agree with the writes below: 4 groups and 10 bands with a category would make 14 entries,
  // the first group at 0, the bands at 1 to 10 and the other groups at 11 to 13.
  constexpr std::size_t count = [] {
    std::size_t n = bands::kBandGroups.size();
    for (const bands::Band& band : bands::kBands) n += band.category.empty() ? 0 : 1;
    return n;
  }();
  std::array<std::string_view, count> list{};
  std::size_t at = 0;
  list[at++] = bands::kBandGroups.front().category;
  for (const bands::Band& band : bands::kBands) {
    if (!band.category.empty()) list[at++] = band.category;
  }
  for (std::size_t group = 1; group < bands::kBandGroups.size(); ++group) list[at++] = bands::kBandGroups[group].category;
  return list;
}();
constexpr std::string_view kModes[] = {"CW", "SSB", "MIXED", "RTTY", "PSK31", "SSTV", "DIGITAL", "DIGI", "FM"};
constexpr std::string_view kPowers[] = {"LOW", "HIGH", "QRP"};
constexpr std::string_view kAssisted[] = {"ASSISTED", "NON-ASSISTED"};
constexpr std::string_view kTransmitters[] = {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
constexpr std::string_view kStations[] = {"FIXED",         "MOBILE",          "PORTABLE",    "ROVER",
                                          "EXPEDITION",    "HQ",              "SCHOOL",      "ROVER-LIMITED",
                                          "ROVER-UNLIMITED", "DISTRIBUTED",   "EXPLORER",    ""};
constexpr std::string_view kTimes[] = {"", "6-HOURS", "12-HOURS", "24-HOURS", "8-HOURS"};
constexpr std::string_view kOverlays[] = {"", "ROOKIE", "TB-WIRES", "NOVICE-TECH", "OVER-50", "CLASSIC", "YOUTH", "YL"};

}  // namespace

// With constinit these spans are set at compile time, so static initialisers in other source files
// can already read them.
constinit const std::span<const std::string_view> kOperatorCategories = kOperators;
constinit const std::span<const std::string_view> kBandCategories = kBands;
constinit const std::span<const std::string_view> kModeCategories = kModes;
constinit const std::span<const std::string_view> kPowerCategories = kPowers;
constinit const std::span<const std::string_view> kAssistedCategories = kAssisted;
constinit const std::span<const std::string_view> kTransmitterCategories = kTransmitters;
constinit const std::span<const std::string_view> kStationCategories = kStations;
constinit const std::span<const std::string_view> kTimeCategories = kTimes;
constinit const std::span<const std::string_view> kOverlayCategories = kOverlays;

namespace {

// Each entry is a code, at least one blank and a description; LocationCodeOf relies on that blank.
// DX stands first, the rest in the order of their codes.
constexpr std::string_view kLocationEntries[] = {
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

}  // namespace

constinit const std::span<const std::string_view> kLocations = kLocationEntries;

// Returns the list's own spelling, so "single-op" gives "SINGLE-OP". Empty entries are passed
// over, so empty text finds nothing.
std::optional<std::string_view> ListEntryFor(std::span<const std::string_view> list, std::string_view typed) {
  for (std::string_view entry : list) {
    if (!entry.empty() && EqualNoCase(entry, typed)) return entry;
  }
  return std::nullopt;
}

// "EMA  - Eastern Massachusetts" has its first blank at 3, which gives "EMA". An entry without a
// blank is returned whole.
std::string_view LocationCodeOf(std::string_view entry) { return entry.substr(0, entry.find(' ')); }

// Compares whole codes, so "NL" does not find the entry of "NLI".
std::optional<std::string_view> LocationForCode(std::string_view code) {
  for (std::string_view entry : kLocations) {
    if (EqualNoCase(LocationCodeOf(entry), code)) return entry;
  }
  return std::nullopt;
}

}  // namespace tarvelo
