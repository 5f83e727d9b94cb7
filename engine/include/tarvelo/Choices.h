#pragma once
// The fixed lists the user chooses from: contests with their presets, categories, locations.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tarvelo {

// How a contest lays out the exchange columns of its QSO lines.
enum class GroupAlignment {
  Left,   // filled to 10 characters, left-aligned; a longer group is kept whole
  Right,  // filled to 10 characters, right-aligned; a longer group is kept whole
  AsIs,   // written as it is
};

// One contest of the list: its name and what choosing it sets.
struct ContestEntry {
  std::string_view name;  // as listed and written on the CONTEST: line
  // Presets: what choosing the contest sets in the categories; an empty text leaves that choice alone.
  std::string_view band{};
  std::string_view mode{};
  GroupAlignment alignment = GroupAlignment::Left;
  bool secondField = false;         // the second received field is offered
  std::string_view sentField{};     // fills the sent group's ADIF field name
  std::string_view receivedField{}; // fills the received group's ADIF field name
  // A sent group taken from an ADIF field is cut to this many characters (a locator's square); 0: not cut.
  std::size_t sentFieldCut = 0;
  bool asksName = false;            // "all other contests": the user names the contest
};

// The contest list in the order the user sees it; the last entry is "all other contests".
extern const std::array<ContestEntry, 24> kContests;

// The entry named `name` (letter case ignored); none when the list has no such name.
const ContestEntry* FindContest(std::string_view name);

// The entry "all other contests".
const ContestEntry& OtherContests();

extern const std::array<std::string_view, 3> kOperatorCategories;
extern const std::array<std::string_view, 13> kBandCategories;
extern const std::array<std::string_view, 7> kModeCategories;
extern const std::array<std::string_view, 3> kPowerCategories;
extern const std::array<std::string_view, 2> kAssistedCategories;
extern const std::array<std::string_view, 5> kTransmitterCategories;
extern const std::array<std::string_view, 8> kStationCategories;
extern const std::array<std::string_view, 4> kTimeCategories;
extern const std::array<std::string_view, 5> kOverlayCategories;

// The entry of `list` that is `typed` with letters compared without regard to case; none when no
// entry is, and none for an empty text.
std::optional<std::string_view> ListEntryFor(std::span<const std::string_view> list, std::string_view typed);

// The location list: a code filled with blanks to five characters, "- ", a description.
extern const std::array<std::string_view, 81> kLocations;

// The code of a location entry: its text before the first blank.
std::string_view LocationCodeOf(std::string_view entry);

// The location entry whose code is `code` (letter case ignored), if any.
std::optional<std::string_view> LocationForCode(std::string_view code);

}  // namespace tarvelo
