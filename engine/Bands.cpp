#include "Bands.h"

#include <algorithm>
#include <array>

#include "Text.h"

namespace tarvelo {
namespace {

struct Band {
  std::string_view name;  // the ADIF band name, in capitals
  std::int64_t lowHz;
  std::int64_t highHz;
};

constexpr std::int64_t kMHz = 1'000'000;

// The ADIF band table, edges included, in order. The sub-millimetre band (300 GHz to 7.5 THz) is
// left out: a FREQ that lands there is nearly always kilohertz or hertz written as megahertz.
constexpr std::array<Band, 32> kBands = {{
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

// For each whole MHz below 64, the first band that does not end below it, where the search for a
// frequency of that many MHz begins: at most three bands later it has its answer.
constexpr std::size_t kIndexedMHz = 64;
constexpr std::array<std::uint8_t, kIndexedMHz> kFirstBandFrom = [] {
  std::array<std::uint8_t, kIndexedMHz> first{};
  for (std::size_t mhz = 0; mhz < kIndexedMHz; ++mhz) {
    std::uint8_t band = 0;
    while (kBands[band].highHz < static_cast<std::int64_t>(mhz) * kMHz) ++band;
    first[mhz] = band;
  }
  return first;
}();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every QSO line asks for a band by name: the name's characters, in capitals, as one number are
// compared with each band's, instead of the texts.
constexpr std::size_t kLongestBandName = 8;
constexpr std::uint64_t BandKey(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < name.size(); ++i) key |= std::uint64_t{static_cast<unsigned char>(UpperChar(name[i]))} << (8 * i);
  return key;
}
constexpr std::array<std::uint64_t, kBands.size()> kBandKeys = [] {
  std::array<std::uint64_t, kBands.size()> keys{};
  for (std::size_t i = 0; i < kBands.size(); ++i) keys[i] = BandKey(kBands[i].name);
  return keys;
}();

}  // namespace

std::optional<Hertz> ParseMhz(std::string_view mhz) {
  // Nearly every FREQ is one or two digits, a point and one to six decimals ("14.025"): read
  // without the general checks.
  const std::size_t point = mhz.size() >= 3 && (mhz[1] == '.' || mhz[1] == ',')   ? 1
                            : mhz.size() >= 4 && (mhz[2] == '.' || mhz[2] == ',') ? 2
                                                                                   : 0;
  const std::size_t decimals = mhz.size() - point - 1;
  if (point == 0 || decimals > 6) return ParseMhzPlain(mhz);
  static constexpr std::array<std::int64_t, 7> kScale = {1'000'000, 100'000, 10'000, 1'000, 100, 10, 1};
  std::int64_t whole = 0;
  std::int64_t fraction = 0;
  for (std::size_t at = 0; at < point; ++at) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(mhz[at])) - '0';
    if (digit > 9) return ParseMhzPlain(mhz);
    whole = whole * 10 + digit;
  }
  for (std::size_t at = point + 1; at < mhz.size(); ++at) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(mhz[at])) - '0';
    if (digit > 9) return ParseMhzPlain(mhz);
    fraction = fraction * 10 + digit;
  }
  return Hertz{whole * kMHz + fraction * kScale[decimals], false};
}

std::optional<Hertz> ParseMhzPlain(std::string_view mhz) {
  constexpr std::size_t kLongestWhole = 12;  // a trillion MHz still fits in hertz, and lies beyond every band
  constexpr std::size_t kDecimalsKept = 6;   // hertz
  constexpr std::array<std::int64_t, kDecimalsKept + 1> kScale = {1'000'000, 100'000, 10'000, 1'000, 100, 10, 1};
  std::size_t at = 0;
  while (at < mhz.size() && mhz[at] == '0') ++at;  // leading zeros say nothing
  const std::size_t wholeStart = at;
  std::int64_t whole = 0;
  for (; at < mhz.size() && IsDigit(mhz[at]); ++at) {
    if (at - wholeStart == kLongestWhole) return std::nullopt;  // before the number overflows
    whole = whole * 10 + (mhz[at] - '0');
  }
  bool digits = at > 0;
  std::int64_t fraction = 0;
  bool above = false;  // a digit past the sixth decimal that is not 0
  if (at < mhz.size() && (mhz[at] == '.' || mhz[at] == ',')) {
    const std::size_t fractionStart = ++at;
    for (; at < mhz.size() && IsDigit(mhz[at]); ++at) {
      if (at - fractionStart < kDecimalsKept) {
        fraction = fraction * 10 + (mhz[at] - '0');
      } else {
        above = above || mhz[at] != '0';
      }
    }
    fraction *= kScale[std::min(at - fractionStart, kDecimalsKept)];
    digits = digits || at > fractionStart;
  }
  if (at != mhz.size() || !digits) return std::nullopt;
  return Hertz{whole * kMHz + fraction, above};
}

Hertz DividedBy(Hertz f, std::int64_t divisor) { return {f.hz / divisor, f.above || f.hz % divisor != 0}; }

std::optional<std::size_t> BandOf(Hertz f) {
  // In half hertz, so that a value just above an edge stays above it.
  const std::int64_t halfHz = 2 * f.hz + (f.above ? 1 : 0);
  const auto endsBelow = [](const Band& b, std::int64_t value) { return 2 * b.highHz < value; };
  const std::int64_t whole = f.hz / kMHz;
  const auto band = whole < static_cast<std::int64_t>(kIndexedMHz)
                        ? std::find_if_not(kBands.begin() + kFirstBandFrom[static_cast<std::size_t>(whole)],
                                           kBands.end(), [&](const Band& b) { return endsBelow(b, halfHz); })
                        : std::lower_bound(kBands.begin(), kBands.end(), halfHz, endsBelow);
  if (band == kBands.end() || 2 * band->lowHz > halfHz) return std::nullopt;
  return static_cast<std::size_t>(band - kBands.begin());
}

std::optional<std::size_t> AdifBandIndex(std::string_view name) {
  if (name.empty() || name.size() > kLongestBandName) return std::nullopt;
  const std::uint64_t wanted = BandKey(name);
  for (std::size_t i = 0; i < kBandKeys.size(); ++i) {
    if (kBandKeys[i] == wanted) return i;
  }
  return std::nullopt;
}

bool IsBandNamed(std::size_t band, std::string_view name) {
  return name.size() == kBands[band].name.size() && BandKey(name) == kBandKeys[band];
}

Hertz LowerEdgeOf(std::size_t band) { return {kBands[band].lowHz, false}; }

std::string MhzText(Hertz f) {
  std::string fraction = std::to_string(f.hz % kMHz);
  return std::to_string(f.hz / kMHz) + "." + std::string(6 - fraction.size(), '0') + fraction;
}

bool InAmateurBand(std::string_view mhz) {
  const std::optional<Hertz> f = ParseMhz(mhz);
  return f && BandOf(*f);
}

}  // namespace tarvelo
