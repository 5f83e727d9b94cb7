#pragma once
// The texts of a run that users read and that no other part of the engine makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// Characters of a failing record that its message shows.
inline constexpr std::size_t kRecordShown = 300;

// "Error in line L: REASON", a line feed and the record: its first kRecordShown characters and
// "..." when it has more, each control character shown as "?".
std::string RecordErrorText(std::int64_t line, std::string_view reason, std::string_view record);

}  // namespace tarvelo
