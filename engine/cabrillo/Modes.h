#pragma once
// The modes of the QSO line: each Cabrillo mode, and the ADIF modes written as each. A new mode is
// a row of kCabrilloModes and the rows of kAdifModes written as it; every rule below reads them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bytes/WordBytes.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// A mode the QSO line may have.
struct CabrilloMode {
  std::string_view code;    // the QSO line's mode column
  std::string_view report;  // the report of a QSO whose record has none
  // The CATEGORY-MODE values that allow the mode; a value that allows none of the modes allows any.
  std::array<std::string_view, 3> categories;
};

inline constexpr std::array kCabrilloModes = {
    CabrilloMode{"CW", "599", {"CW"}},
    CabrilloMode{"PH", "59", {"SSB", "FM"}},  // FM contests take phone on other bands
    CabrilloMode{"FM", "59", {"FM"}},
    CabrilloMode{"RY", "599", {"RTTY", "DIGI", "DIGITAL"}},
    CabrilloMode{"DG", "599", {"DIGI", "DIGITAL"}},
    CabrilloMode{"PS", "599", {"DIGI", "DIGITAL"}},
    CabrilloMode{"HE", "599", {"DIGI", "DIGITAL"}},
};

// The mode column is two characters wide, which AllowedModes relies on.
static_assert([] {
  for (const CabrilloMode& mode : kCabrilloModes) {
    if (mode.code.size() != 2) return false;
  }
  return true;
}());

// The report of a QSO without one whose mode is in no row (an empty mode column).
inline constexpr std::string_view kOtherModeReport = "599";

// How an ADIF MODE value is told: it is the row's text, or holds it.
enum class ModeMatch : std::uint8_t { Is, Holds };

// ADIF modes and the Cabrillo mode each is written as.
struct AdifMode {
  std::string_view adif;  // in capitals, as the reader gives MODE
  ModeMatch match;
  std::string_view code;      // the Cabrillo mode written
  std::string_view distinct;  // written when digital modes are told apart (ModeMapping::Distinct); empty: `code`
  std::string_view label;     // how the choice of telling digital modes apart names the mode; empty: not named
};

// In the order they are tried: the first row that matches a mode decides.
inline constexpr std::array kAdifModes = {
    AdifMode{"CW", ModeMatch::Is, "CW", "", ""},
    AdifMode{"FM", ModeMatch::Is, "FM", "", ""},
    AdifMode{"AM", ModeMatch::Is, "PH", "", ""},
    AdifMode{"SSB", ModeMatch::Is, "PH", "", ""},
    AdifMode{"USB", ModeMatch::Is, "PH", "", ""},
    AdifMode{"LSB", ModeMatch::Is, "PH", "", ""},
    AdifMode{"SSTV", ModeMatch::Is, "PH", "", ""},
    AdifMode{"DIGITALVOICE", ModeMatch::Is, "PH", "", ""},
    AdifMode{"RTTY", ModeMatch::Is, "RY", "", "RTTY"},
    AdifMode{"PSK", ModeMatch::Holds, "RY", "PS", "PSK31"},
    AdifMode{"HELL", ModeMatch::Holds, "RY", "HE", "HELL"},
};

// The Cabrillo mode of every other ADIF mode but an empty one, which gives an empty mode column.
inline constexpr std::string_view kOtherDigitalMode = "DG";

// The Cabrillo mode `row` writes under `mapping`.
constexpr std::string_view WrittenAs(const AdifMode& row, ModeMapping mapping) {
  return mapping == ModeMapping::Distinct && !row.distinct.empty() ? row.distinct : row.code;
}

// The Cabrillo mode of an ADIF MODE value (in capitals), row by row of kAdifModes: the reference
// MapMode is derived from and tested against.
std::string_view MapModeReference(std::string_view mode, ModeMapping mapping);

namespace modes {

// The longest mode told by its key (bytes::ShortKey holds eight characters).
inline constexpr std::size_t kLongestKeyed = 8;

// The key of a text of `size` characters, as MapMode compares it.
template <std::size_t kSize>
constexpr std::uint64_t KeyOf(std::string_view text) {
  if constexpr (kSize == 2) return bytes::Key2(text);
  return bytes::ShortKeyOf(text);
}
template <std::size_t kSize>
[[gnu::always_inline]] inline std::uint64_t LoadKey(const char* at) {
  if constexpr (kSize == 2) return bytes::Load2(at);
  return bytes::ShortKey(at, kSize);
}

// The places in kAdifModes of the rows a mode of kSize characters may match, in the table's order,
// so that the first of them to match is the reference's answer: the Is rows of that size and the
// Holds rows no longer than it.
template <std::size_t kSize>
inline constexpr auto kRowsFor = [] {
  constexpr auto fits = [](const AdifMode& row) {
    return row.match == ModeMatch::Is ? row.adif.size() == kSize : row.adif.size() <= kSize;
  };
  constexpr std::size_t count = [&] {
    std::size_t n = 0;
    for (const AdifMode& row : kAdifModes) n += fits(row) ? 1 : 0;
    return n;
  }();
  std::array<std::size_t, count> rows{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < kAdifModes.size(); ++i) {
    if (fits(kAdifModes[i])) rows[at++] = i;
  }
  return rows;
}();

// Whether `mode` holds `text`; out of line, as the usual modes are told before it is asked.
[[gnu::noinline]] bool Holds(std::string_view mode, std::string_view text);

// Whether a mode of kSize characters, `key` its key, matches the row at `row`.
template <std::size_t kSize, std::size_t kRow>
[[gnu::always_inline]] inline bool Matches(std::string_view mode, std::uint64_t key) {
  constexpr AdifMode row = kAdifModes[kRow];
  if constexpr (row.adif.size() == kSize) return key == KeyOf<kSize>(row.adif);
  return Holds(mode, row.adif);
}

// MapMode for a mode of kSize characters, `key` its key: the rows it may match from the kAt-th,
// tried in turn, unrolled.
template <std::size_t kSize, std::size_t kAt = 0>
[[gnu::always_inline]] inline std::string_view MapModeOfSize(std::string_view mode, ModeMapping mapping,
                                                            std::uint64_t key) {
  if constexpr (kAt == kRowsFor<kSize>.size()) {
    return kOtherDigitalMode;
  } else {
    if (Matches<kSize, kRowsFor<kSize>[kAt]>(mode, key)) return WrittenAs(kAdifModes[kRowsFor<kSize>[kAt]], mapping);
    return MapModeOfSize<kSize, kAt + 1>(mode, mapping, key);
  }
}
template <std::size_t kSize>
[[gnu::always_inline]] inline std::string_view MapModeOfSize(std::string_view mode, ModeMapping mapping) {
  static_assert(kSize <= kLongestKeyed);
  return MapModeOfSize<kSize>(mode, mapping, LoadKey<kSize>(mode.data()));
}

}  // namespace modes

// The Cabrillo mode of an ADIF MODE value (in capitals) under `mapping`, as MapModeReference gives
// it; a view of a constant text. Most logs hold a few short modes: those are told by their size
// and one comparison a row.
[[gnu::always_inline]] inline std::string_view MapMode(std::string_view mode, ModeMapping mapping) {
  switch (mode.size()) {
    case 2: return modes::MapModeOfSize<2>(mode, mapping);
    case 3: return modes::MapModeOfSize<3>(mode, mapping);
    case 4: return modes::MapModeOfSize<4>(mode, mapping);
    default: return MapModeReference(mode, mapping);
  }
}

// The report of a QSO without one in Cabrillo mode `code`.
std::string_view DefaultReport(std::string_view code);

// The Cabrillo modes that a CATEGORY-MODE value allows (the rows of kCabrilloModes that name it),
// told by their two characters.
class AllowedModes {
 public:
  explicit AllowedModes(std::string_view category);
  // Whether the category allows any mode: it is named by no row.
  bool Any() const { return count_ == 0; }
  // Whether the category allows Cabrillo mode `code`; false for any mode when Any().
  bool Allows(std::string_view code) const {
    if (code.size() != 2) return false;
    const std::uint16_t key = bytes::Load2(code.data());
    for (std::size_t i = 0; i < count_; ++i) {
      if (keys_[i] == key) return true;
    }
    return false;
  }

 private:
  std::array<std::uint16_t, kCabrilloModes.size()> keys_{};  // of the modes allowed, as bytes::Key2
  std::size_t count_ = 0;
};

}  // namespace tarvelo
