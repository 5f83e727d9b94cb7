#pragma once
// The amateur bands of ADIF, and frequencies read from FREQ.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

// A frequency in hertz; `above` when digits past the hertz were not all 0 (it lies just above `hz`).
struct Hertz {
  std::int64_t hz = 0;
  bool above = false;
};

// A FREQ value read as MHz: decimal digits with at most one point ("," read as "."), leading zeros
// allowed; none for any other text, and for a value of more than twelve whole digits (beyond every band).
std::optional<Hertz> ParseMhz(std::string_view mhz);
// ParseMhz one character at a time for every form: the reference its quick reading of the usual
// form is tested against.
std::optional<Hertz> ParseMhzPlain(std::string_view mhz);

// `f` divided by `divisor`, the remainder kept as `above`.
Hertz DividedBy(Hertz f, std::int64_t divisor);

// The ADIF amateur band that holds `f`, edges included, as its place in the band list (0 for 2190M,
// 31 for 1MM); none in no band. The sub-millimetre band above 300 GHz counts as no band.
std::optional<std::size_t> BandOf(Hertz f);

// The place in the band list of the ADIF band named `name` (letter case ignored); none for another name.
std::optional<std::size_t> AdifBandIndex(std::string_view name);

// Whether `name` is the name of the band at `band` (letter case ignored): AdifBandIndex(name) == band.
bool IsBandNamed(std::size_t band, std::string_view name);

// The lower edge of the band at `band`, a place in the band list.
Hertz LowerEdgeOf(std::size_t band);

// "MHz.hhhhhh": the text of `f` as a FREQ value.
std::string MhzText(Hertz f);

// The frequency in MHz of a FREQ value lies in an amateur band (BandOf).
bool InAmateurBand(std::string_view mhz);

}  // namespace tarvelo
