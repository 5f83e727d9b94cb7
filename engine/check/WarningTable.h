#pragma once
// The warnings of the log check: what it found over a run, and one row for each kind of warning, in
// the order they are shown, telling which finding it reads and what its text is.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cabrillo/QsoLine.h"
#include "tarvelo/Conversion.h"

namespace tarvelo {

// QSOs of one finding: how many, and the source line of the first.
struct Finding {
  std::int64_t count = 0;
  std::int64_t firstLine = 0;
  void Note(std::int64_t line) {
    if (count++ == 0) firstLine = line;
  }
};

// The fields where a sent or received part that is blank in its column may be found, most likely
// first; a warning names those that hold a value in every QSO where it is blank.
std::span<const std::string_view> HintFieldsOf(Side side);

// A part whose column may be blank, and the QSOs where it is.
struct PartFinding {
  std::size_t column;  // in the plan
  Side side;
  Finding blank;
  // A bit per field of HintFieldsOf(side), cleared as QSOs without a value in it come.
  std::uint32_t stillHeld;
};

// What the log check found over a run: all that its warnings are made of.
struct LogFindings {
  std::int64_t qsos = 0;
  std::int64_t leftOut = 0;
  std::vector<std::pair<std::int64_t, std::string>> leftOutNamed;  // the first few: line and reason
  // The span of the QSO dates: the earliest and latest as day numbers and as written (YYYYMMDD).
  bool anyDay = false;
  std::int64_t firstDay = 0, lastDay = 0;
  std::array<char, 8> firstDate{}, lastDate{};
  std::vector<PartFinding> parts;
  Finding timeOff, earlier, badCall, controlCharacters;
  Finding twice;  // QSOs of the call, band, mode, date and time of a QSO before them
  std::uint32_t controlColumns = 0;  // the columns control characters were in, over all QSOs
  Finding outOfBand, freqOutsideBand, freqInOtherBand, badDateTime;
  std::int64_t textWithoutEorLine = 0;
  std::int64_t endMarkLine = 0;
  std::vector<Finding> pairsDiffer;  // by pair of the plan
  Finding sidesDiffer;               // where a side was taken whole
  std::string categoryMode, categoryBand;
  Finding otherModes, otherBands;
  bool noTransmitter = false;  // the entry wants the transmitter column, and no field is named for it
  Finding otherTransmitters;
  std::string contestName;  // a name given for "all other contests" that a checker may refuse
};

// One kind of warning: either a finding over QSOs with its texts, shown as "n QSOs <many> (first in
// line L of the ADIF file)." or "1 QSO <one> (line L of the ADIF file).", or a function making the
// warnings whose texts have parts.
struct WarningRow {
  WarningKind kind;
  Finding LogFindings::*counted = nullptr;
  std::string_view many, one;
  void (*make)(const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) = nullptr;
};

// The rows, one per WarningKind, in the order the warnings are shown (WarningKind's).
std::span<const WarningRow> WarningRows();

// Appends the warnings that `row` makes of `found`, for QSO lines laid out by `plan`: none when it
// found nothing.
void AddWarnings(const WarningRow& row, const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings);

}  // namespace tarvelo
