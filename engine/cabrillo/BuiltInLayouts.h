#pragma once
// The layout files compiled into the engine (engine/cabrillo/layouts/*.toml), as their texts.

#include <span>
#include <string_view>

namespace tarvelo {

struct BuiltInLayout {
  std::string_view id;    // the file's name without ".toml"
  std::string_view text;  // the file as it stands in the repository
  std::span<const std::string_view> contests;  // the names of its contests, as the file writes them
};

// Every built-in layout file, in the order of their names.
std::span<const BuiltInLayout> BuiltInLayouts();

// The built-in layout of "all other contests": the report and the exchange, each written as it is.
inline constexpr std::string_view kOtherContestsLayout = "report-exchange-as-is";

}  // namespace tarvelo
