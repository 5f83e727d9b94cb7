#pragma once
// The amateur bands of ADIF, and frequencies read from FREQ.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <span>
#include <string_view>

#include "bytes/WordBytes.h"

namespace tarvelo {

// A frequency in hertz; `above` when digits past the hertz were not all 0 (it lies just above `hz`).
struct Hertz {
  std::int64_t hz = 0;
  bool above = false;
};

namespace bands {

struct Band {
  std::string_view name;  // the ADIF band name, in capitals
  std::int64_t lowHz;
  std::int64_t highHz;
  // From 100 MHz up, the QSO line's frequency column of the band (before it is right-aligned); below,
  // the column is the kilohertz.
  std::string_view column = "";
  std::string_view category = "";  // its CATEGORY-BAND value; empty: none
  // The first digits by which a FREQ from 100 MHz up that lies in no band is taken for this band in
  // the column: a FREQ with a digit too many ("1440.5") or just past an edge ("149.1").
  std::string_view leadingDigits = "";
};

inline constexpr std::int64_t kMHz = 1'000'000;

// The ADIF band table, edges included, in order. The sub-millimetre band (300 GHz to 7.5 THz) is
// left out: a FREQ that lands there is nearly always kilohertz or hertz written as megahertz.
inline constexpr auto kBands = std::to_array<Band>({
    {.name = "2190M", .lowHz = 135'700, .highHz = 137'800},
    {.name = "630M", .lowHz = 472'000, .highHz = 479'000},
    {.name = "560M", .lowHz = 501'000, .highHz = 504'000},
    {.name = "160M", .lowHz = 1'800'000, .highHz = 2'000'000, .category = "160M"},
    {.name = "80M", .lowHz = 3'500'000, .highHz = 4'000'000, .category = "80M"},
    {.name = "60M", .lowHz = 5'060'000, .highHz = 5'450'000},
    {.name = "40M", .lowHz = 7'000'000, .highHz = 7'300'000, .category = "40M"},
    {.name = "30M", .lowHz = 10'100'000, .highHz = 10'150'000},
    {.name = "20M", .lowHz = 14'000'000, .highHz = 14'350'000, .category = "20M"},
    {.name = "17M", .lowHz = 18'068'000, .highHz = 18'168'000},
    {.name = "15M", .lowHz = 21'000'000, .highHz = 21'450'000, .category = "15M"},
    {.name = "12M", .lowHz = 24'890'000, .highHz = 24'990'000},
    {.name = "10M", .lowHz = 28'000'000, .highHz = 29'700'000, .category = "10M"},
    {.name = "8M", .lowHz = 40 * kMHz, .highHz = 45 * kMHz},
    {.name = "6M", .lowHz = 50 * kMHz, .highHz = 54 * kMHz, .category = "6M"},
    {.name = "5M", .lowHz = 54'000'001, .highHz = 69'900'000},
    {.name = "4M", .lowHz = 70 * kMHz, .highHz = 71 * kMHz, .category = "4M"},
    {.name = "2M", .lowHz = 144 * kMHz, .highHz = 148 * kMHz, .column = "144", .category = "2M", .leadingDigits = "14"},
    {.name = "1.25M", .lowHz = 222 * kMHz, .highHz = 225 * kMHz, .column = "222", .category = "222"},
    {.name = "70CM", .lowHz = 420 * kMHz, .highHz = 450 * kMHz, .column = "432", .category = "432", .leadingDigits = "43"},
    {.name = "33CM", .lowHz = 902 * kMHz, .highHz = 928 * kMHz, .column = "902", .category = "902"},
    {.name = "23CM", .lowHz = 1240 * kMHz, .highHz = 1300 * kMHz, .column = "1200", .category = "1.2G", .leadingDigits = "12"},
    {.name = "13CM", .lowHz = 2300 * kMHz, .highHz = 2450 * kMHz, .column = "2.3G", .category = "2.3G"},
    {.name = "9CM", .lowHz = 3300 * kMHz, .highHz = 3500 * kMHz, .column = "3.4G", .category = "3.4G"},
    {.name = "6CM", .lowHz = 5650 * kMHz, .highHz = 5925 * kMHz, .column = "5.7G", .category = "5.7G"},
    {.name = "3CM", .lowHz = 10000 * kMHz, .highHz = 10500 * kMHz, .column = "10G", .category = "10G"},
    {.name = "1.25CM", .lowHz = 24000 * kMHz, .highHz = 24250 * kMHz, .column = "24G", .category = "24G"},
    {.name = "6MM", .lowHz = 47000 * kMHz, .highHz = 47200 * kMHz, .column = "47G", .category = "47G"},
    {.name = "4MM", .lowHz = 75500 * kMHz, .highHz = 81000 * kMHz, .column = "75G", .category = "75G"},
    {.name = "2.5MM", .lowHz = 119980 * kMHz, .highHz = 123000 * kMHz, .column = "122G", .category = "122G"},
    {.name = "2MM", .lowHz = 134000 * kMHz, .highHz = 149000 * kMHz, .column = "134G", .category = "134G"},
    {.name = "1MM", .lowHz = 241000 * kMHz, .highHz = 250000 * kMHz, .column = "241G", .category = "241G"},
});

// The CATEGORY-BAND values of no one band: each allows the bands it names; naming none, any band
// (ALL) or one the log check cannot tell (LIGHT, VHF-FM-ONLY). In the order the category list shows
// them: the first before the bands' own, the others after.
struct BandGroup {
  std::string_view category;
  std::array<std::string_view, 3> bands;  // ADIF band names; empty places unused
};
inline constexpr auto kBandGroups = std::to_array<BandGroup>({
    {"ALL", {}},
    {"LIGHT", {}},
    // ARRL's VHF contests: the three-band category is 50, 144 and 432 MHz.
    {"VHF-3-BAND", {"6M", "2M", "70CM"}},
    {"VHF-FM-ONLY", {}},
});

// The width of the frequency column that the bands' columns are right-aligned in.
inline constexpr std::size_t kFrequencyWidth = 5;

// Each band's column right-aligned in kFrequencyWidth characters; blanks for a band without one.
inline constexpr auto kAlignedColumns = [] {
  std::array<std::array<char, kFrequencyWidth>, kBands.size()> columns{};
  for (std::size_t band = 0; band < kBands.size(); ++band) {
    const std::string_view column = kBands[band].column;
    for (std::size_t i = 0; i < kFrequencyWidth; ++i) {
      const std::size_t from = i + column.size();
      columns[band][i] = from < kFrequencyWidth ? ' ' : column[from - kFrequencyWidth];
    }
  }
  return columns;
}();

// The column of the band at `band`, right-aligned (kAlignedColumns).
constexpr std::string_view AlignedColumnOf(std::size_t band) { return {kAlignedColumns[band].data(), kFrequencyWidth}; }

// Each band's edges alone, which every FREQ is looked up in: a compact copy of the table's.
struct Edges {
  std::int64_t lowHz;
  std::int64_t highHz;
};
inline constexpr auto kEdges = [] {
  std::array<Edges, kBands.size()> edges{};
  for (std::size_t band = 0; band < kBands.size(); ++band) edges[band] = {kBands[band].lowHz, kBands[band].highHz};
  return edges;
}();

// Each band's name as one number (bytes::ShortKeyOf), so that a name is told by one comparison.
inline constexpr std::array<std::uint64_t, kBands.size()> kNameKeys = [] {
  std::array<std::uint64_t, kBands.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = bytes::ShortKeyOf(kBands[i].name);
  return keys;
}();

// Each band's name's size, beside its key.
inline constexpr std::array<std::uint8_t, kBands.size()> kNameSizes = [] {
  std::array<std::uint8_t, kBands.size()> sizes{};
  for (std::size_t i = 0; i < sizes.size(); ++i) sizes[i] = static_cast<std::uint8_t>(kBands[i].name.size());
  return sizes;
}();

// For each whole MHz below 64, the first band that does not end below it, where the search for a
// frequency of that many MHz begins: at most three bands later it has its answer.
inline constexpr std::size_t kIndexedMHz = 64;
inline constexpr std::array<std::uint8_t, kIndexedMHz> kFirstBandFrom = [] {
  std::array<std::uint8_t, kIndexedMHz> first{};
  for (std::size_t mhz = 0; mhz < kIndexedMHz; ++mhz) {
    std::uint8_t band = 0;
    while (kBands[band].highHz < static_cast<std::int64_t>(mhz) * kMHz) ++band;
    first[mhz] = band;
  }
  return first;
}();

}  // namespace bands

// A FREQ value of the form nearly every one has: one or two digits, a point (or ",") and one to
// six decimals ("14.025"), as the eight digits of its hertz, the first in the low byte (Load8): the
// megahertz ("0" before one digit), then the decimals filled with "0"s to six; 0 for any other form.
[[gnu::always_inline]] inline std::uint64_t UsualMhzDigits(std::string_view mhz) {
  const std::size_t point = mhz.size() >= 3 && (mhz[1] == '.' || mhz[1] == ',')   ? 1
                            : mhz.size() >= 4 && (mhz[2] == '.' || mhz[2] == ',') ? 2
                                                                                   : 0;
  const std::size_t decimals = mhz.size() - point - 1;
  if (point == 0 || decimals > 6) return 0;
  char digits[8];
  std::memcpy(digits, "00000000", sizeof digits);
  digits[1] = mhz[point - 1];
  if (point == 2) digits[0] = mhz[0];
  bytes::CopySmall(digits + 2, mhz.data() + point + 1, decimals);
  const std::uint64_t group = bytes::Load8(digits);
  return bytes::EightDigits(group) ? group : 0;
}

// The hertz of a FREQ value of the usual form (UsualMhzDigits); -1 for any other form.
inline std::int64_t UsualMhz(std::string_view mhz) {
  const std::uint64_t digits = UsualMhzDigits(mhz);
  return digits != 0 ? std::int64_t{bytes::EightDigitsValue(digits)} : -1;
}

// ParseMhz one character at a time, for every form: the reference UsualMhz is tested against.
std::optional<Hertz> ParseMhzPlain(std::string_view mhz);

// A FREQ value read as MHz: decimal digits with at most one point ("," read as "."), leading zeros
// allowed; none for any other text, and for a value of more than twelve whole digits (beyond every band).
inline std::optional<Hertz> ParseMhz(std::string_view mhz) {
  const std::int64_t hz = UsualMhz(mhz);
  return hz >= 0 ? std::optional<Hertz>(Hertz{hz, false}) : ParseMhzPlain(mhz);
}

// `f` divided by `divisor`, the remainder kept as `above`.
Hertz DividedBy(Hertz f, std::int64_t divisor);

// BandOf from 64 MHz up (and below 0), by a search of the whole table.
std::optional<std::size_t> BandAbove64Mhz(Hertz f);

// BandOf for a whole number of hertz below 100 MHz (a usual FREQ), kNoBand for none: a plain
// number, where an optional would pass through memory.
inline constexpr std::size_t kNoBand = bands::kBands.size();
inline std::size_t BandOfUsualHz(std::int64_t hz) {
  using bands::kBands;
  if (hz >= static_cast<std::int64_t>(bands::kIndexedMHz) * bands::kMHz) {
    const std::optional<std::size_t> band = BandAbove64Mhz(Hertz{hz, false});
    return band ? *band : kNoBand;
  }
  std::size_t band = bands::kFirstBandFrom[static_cast<std::size_t>(hz / bands::kMHz)];
  while (band < kBands.size() && bands::kEdges[band].highHz < hz) ++band;
  return band < kBands.size() && bands::kEdges[band].lowHz <= hz ? band : kNoBand;
}

// The ADIF amateur band that holds `f`, edges included, as its place in the band list (0 for 2190M,
// 31 for 1MM); none in no band. The sub-millimetre band above 300 GHz counts as no band.
inline std::optional<std::size_t> BandOf(Hertz f) {
  using bands::kBands;
  if (f.hz < 0 || f.hz >= static_cast<std::int64_t>(bands::kIndexedMHz) * bands::kMHz) return BandAbove64Mhz(f);
  // In half hertz, so that a value just above an edge stays above it.
  const std::int64_t halfHz = 2 * f.hz + (f.above ? 1 : 0);
  std::size_t band = bands::kFirstBandFrom[static_cast<std::size_t>(f.hz / bands::kMHz)];
  while (band < kBands.size() && 2 * bands::kEdges[band].highHz < halfHz) ++band;
  if (band == kBands.size() || 2 * bands::kEdges[band].lowHz > halfHz) return std::nullopt;
  return band;
}

// The place in the band list of the ADIF band named `name` (letter case ignored); none for another name.
std::optional<std::size_t> AdifBandIndex(std::string_view name);

// Whether `name` is the name of the band at `band` (letter case ignored): AdifBandIndex(name) == band.
[[gnu::always_inline]] inline bool IsBandNamed(std::size_t band, std::string_view name) {
  if (name.size() != bands::kNameSizes[band]) return false;
  // In capitals, as the reader gives every name, it is one comparison.
  if (bytes::ShortKey(name.data(), name.size()) == bands::kNameKeys[band]) return true;
  const std::string_view wanted = bands::kBands[band].name;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != wanted[i]) return false;
  }
  return true;
}

// The lower edge of the band at `band`, a place in the band list.
Hertz LowerEdgeOf(std::size_t band);

// "MHz.hhhhhh": the text of `f` as a FREQ value.
std::string MhzText(Hertz f);

// The frequency in MHz of a FREQ value lies in an amateur band (BandOf).
bool InAmateurBand(std::string_view mhz);

}  // namespace tarvelo
