#pragma once
// The fixed lists the user chooses from: contests with their presets, categories, locations.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tarvelo/Layout.h"

namespace tarvelo {

// The contest list in the order the user sees it, sorted by name; the last entry is "all other
// contests". Made from the built-in layout files when first asked for.
const std::vector<const ContestEntry*>& Contests();

// The entry named `name` (letter case ignored); none when the list has no such name.
const ContestEntry* FindContest(std::string_view name);

// The entry "all other contests".
const ContestEntry& OtherContests();

// The category lists, each value as the header writes it; an empty entry lets the header leave out
// that line (where the category is optional).
extern const std::span<const std::string_view> kOperatorCategories;
extern const std::span<const std::string_view> kBandCategories;
extern const std::span<const std::string_view> kModeCategories;
extern const std::span<const std::string_view> kPowerCategories;
extern const std::span<const std::string_view> kAssistedCategories;
extern const std::span<const std::string_view> kTransmitterCategories;
extern const std::span<const std::string_view> kStationCategories;
extern const std::span<const std::string_view> kTimeCategories;
extern const std::span<const std::string_view> kOverlayCategories;

// How the choice of telling digital modes apart names the Cabrillo mode of each: "RTTY-RY, PSK31-PS,
// HELL-HE" (the other choice writes them all as RY).
std::string DistinctModesLabel();

// The entry of `list` that is `typed` with letters compared without regard to case; none when no
// entry is, and none for an empty text.
std::optional<std::string_view> ListEntryFor(std::span<const std::string_view> list, std::string_view typed);

// The location list: a code filled with blanks to five characters, "- ", a description.
extern const std::span<const std::string_view> kLocations;

// The code of a location entry: its text before the first blank.
std::string_view LocationCodeOf(std::string_view entry);

// The location entry whose code is `code` (letter case ignored), if any.
std::optional<std::string_view> LocationForCode(std::string_view code);

}  // namespace tarvelo
