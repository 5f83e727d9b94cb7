#pragma once
// The amateur bands of ADIF, and frequencies read from FREQ.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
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
};

inline constexpr std::int64_t kMHz = 1'000'000;

// The ADIF band table, edges included, in order. The sub-millimetre band (300 GHz to 7.5 THz) is
// left out: a FREQ that lands there is nearly always kilohertz or hertz written as megahertz.
inline constexpr std::array<Band, 32> kBands = {{
    {"2190M", 135'700, 137'800},
    {"630M", 472'000, 479'000},
    {"560M", 501'000, 504'000},
    {"160M", 1'800'000, 2'000'000},
    {"80M", 3'500'000, 4'000'000},
    {"60M", 5'060'000, 5'450'000},
    {"40M", 7'000'000, 7'300'000},
    {"30M", 10'100'000, 10'150'000},
    {"20M", 14'000'000, 14'350'000},
    {"17M", 18'068'000, 18'168'000},
    {"15M", 21'000'000, 21'450'000},
    {"12M", 24'890'000, 24'990'000},
    {"10M", 28'000'000, 29'700'000},
    {"8M", 40 * kMHz, 45 * kMHz},
    {"6M", 50 * kMHz, 54 * kMHz},
    {"5M", 54'000'001, 69'900'000},
    {"4M", 70 * kMHz, 71 * kMHz},
    {"2M", 144 * kMHz, 148 * kMHz},
    {"1.25M", 222 * kMHz, 225 * kMHz},
    {"70CM", 420 * kMHz, 450 * kMHz},
    {"33CM", 902 * kMHz, 928 * kMHz},
    {"23CM", 1240 * kMHz, 1300 * kMHz},
    {"13CM", 2300 * kMHz, 2450 * kMHz},
    {"9CM", 3300 * kMHz, 3500 * kMHz},
    {"6CM", 5650 * kMHz, 5925 * kMHz},
    {"3CM", 10000 * kMHz, 10500 * kMHz},
    {"1.25CM", 24000 * kMHz, 24250 * kMHz},
    {"6MM", 47000 * kMHz, 47200 * kMHz},
    {"4MM", 75500 * kMHz, 81000 * kMHz},
    {"2.5MM", 119980 * kMHz, 123000 * kMHz},
    {"2MM", 134000 * kMHz, 149000 * kMHz},
    {"1MM", 241000 * kMHz, 250000 * kMHz},
}};

// Each band's name as one number (bytes::ShortKeyOf), so that a name is told by one comparison.
inline constexpr std::array<std::uint64_t, kBands.size()> kNameKeys = [] {
  std::array<std::uint64_t, kBands.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = bytes::ShortKeyOf(kBands[i].name);
  return keys;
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
  while (band < kBands.size() && kBands[band].highHz < hz) ++band;
  return band < kBands.size() && kBands[band].lowHz <= hz ? band : kNoBand;
}

// The ADIF amateur band that holds `f`, edges included, as its place in the band list (0 for 2190M,
// 31 for 1MM); none in no band. The sub-millimetre band above 300 GHz counts as no band.
inline std::optional<std::size_t> BandOf(Hertz f) {
  using bands::kBands;
  if (f.hz < 0 || f.hz >= static_cast<std::int64_t>(bands::kIndexedMHz) * bands::kMHz) return BandAbove64Mhz(f);
  // In half hertz, so that a value just above an edge stays above it.
  const std::int64_t halfHz = 2 * f.hz + (f.above ? 1 : 0);
  std::size_t band = bands::kFirstBandFrom[static_cast<std::size_t>(f.hz / bands::kMHz)];
  while (band < kBands.size() && 2 * kBands[band].highHz < halfHz) ++band;
  if (band == kBands.size() || 2 * kBands[band].lowHz > halfHz) return std::nullopt;
  return band;
}

// The place in the band list of the ADIF band named `name` (letter case ignored); none for another name.
std::optional<std::size_t> AdifBandIndex(std::string_view name);

// Whether `name` is the name of the band at `band` (letter case ignored): AdifBandIndex(name) == band.
[[gnu::always_inline]] inline bool IsBandNamed(std::size_t band, std::string_view name) {
  const std::string_view wanted = bands::kBands[band].name;
  if (name.size() != wanted.size()) return false;
  // In capitals, as the reader gives every name, it is one comparison.
  if (bytes::ShortKey(name.data(), name.size()) == bands::kNameKeys[band]) return true;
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
