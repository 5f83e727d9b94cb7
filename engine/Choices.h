#pragma once
// The fixed lists the user chooses from: contests with their presets, categories, locations.

#include <array>
#include <optional>
#include <string_view>

namespace tarvelo {

inline constexpr int kContestNone = 0;
inline constexpr int kContestApSprint = 1;
inline constexpr int kContestCqWwRtty = 14;
inline constexpr int kContestOceaniaDxCw = 19;
inline constexpr int kContestPaccDigi = 21;
inline constexpr int kContestSpdx = 22;
inline constexpr int kContestStewPerry = 23;
inline constexpr int kContestOther = 24;  // "all other contests": the last entry

// The contest list, entry 0 blank, the last "all other contests".
extern const std::array<std::string_view, 25> kContests;

// What choosing a contest sets in the window; an empty text leaves that choice alone.
struct ContestPreset {
  std::string_view band{};
  std::string_view mode{};
  bool secondField = false;         // offer the second received field
  std::string_view sentField{};     // fill the sent group's ADIF field name
  std::string_view receivedField{}; // fill the received group's ADIF field name
};

// The preset of the contest at `index` (0..24).
ContestPreset PresetFor(int index);

extern const std::array<std::string_view, 3> kOperatorCategories;
extern const std::array<std::string_view, 13> kBandCategories;
extern const std::array<std::string_view, 7> kModeCategories;
extern const std::array<std::string_view, 3> kPowerCategories;
extern const std::array<std::string_view, 2> kAssistedCategories;
extern const std::array<std::string_view, 5> kTransmitterCategories;
extern const std::array<std::string_view, 8> kStationCategories;
extern const std::array<std::string_view, 4> kTimeCategories;
extern const std::array<std::string_view, 5> kOverlayCategories;

// The location list: a code filled with blanks to five characters, "- ", a description.
extern const std::array<std::string_view, 81> kLocations;

// The location entry whose code is `code` (letter case ignored), if any.
std::optional<std::string_view> LocationForCode(std::string_view code);

}  // namespace tarvelo
