#include "cabrillo/Bands.h"

#include <algorithm>
#include <array>

#include "text/Text.h"

namespace tarvelo {
namespace {

using bands::kBands;
using bands::kMHz;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every QSO line asks for a band by name: the name's characters, in capitals, as one number (as
// bands::kNameKeys) are compared with each band's, instead of the texts.
constexpr std::size_t kLongestBandName = 8;
std::uint64_t CapitalsKey(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < name.size(); ++i) key |= std::uint64_t{static_cast<unsigned char>(UpperChar(name[i]))} << (8 * i);
  return key;
}

}  // namespace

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

std::optional<std::size_t> BandAbove64Mhz(Hertz f) {
  // In half hertz, so that a value just above an edge stays above it.
  const std::int64_t halfHz = 2 * f.hz + (f.above ? 1 : 0);
  const auto& edges = bands::kEdges;
  const auto band = std::lower_bound(edges.begin(), edges.end(), halfHz,
                                     [](const bands::Edges& b, std::int64_t value) { return 2 * b.highHz < value; });
  if (band == edges.end() || 2 * band->lowHz > halfHz) return std::nullopt;
  return static_cast<std::size_t>(band - edges.begin());
}

std::optional<std::size_t> AdifBandIndex(std::string_view name) {
  if (name.empty() || name.size() > kLongestBandName) return std::nullopt;
  const std::uint64_t wanted = CapitalsKey(name);
  for (std::size_t i = 0; i < bands::kNameKeys.size(); ++i) {
    if (bands::kNameKeys[i] == wanted) return i;
  }
  return std::nullopt;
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
