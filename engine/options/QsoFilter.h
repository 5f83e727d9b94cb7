#pragma once
// Which QSOs of a whole-logbook export a run keeps: those inside the contest period and of the
// contest named by its CONTEST_ID.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adif/AdifTags.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// The day of a date "YYYYMMDD" counted from 1970-01-01; none unless it is eight digits naming a
// day of the Gregorian calendar.
std::optional<std::int64_t> DayNumber(std::string_view yyyymmdd);

// The form a contest period's end is typed in: a digit for each letter, each other character as it
// stands.
inline constexpr std::string_view kTypedMinuteForm = "YYYY-MM-DD HH:MM";

// "YYYYMMDDHHMM" for a minute typed in kTypedMinuteForm (blanks around it ignored); none unless it
// names a real day and a time of 00:00 to 23:59.
std::optional<std::string> MinuteOf(std::string_view typed);

class QsoFilter {
 public:
  enum class Verdict { Keep, OtherContest, OutsidePeriod };

  // A filter with the options' period and contest ID, which CheckOptions has found valid.
  explicit QsoFilter(const ConversionOptions& options);

  // Whether any QSO can be left out at all.
  bool Active() const { return active_; }

  // What becomes of `record`: kept, or left out for its CONTEST_ID (first) or its time. A record
  // whose date or time cannot be read as one is kept, as is a malformed tag it needs.
  Verdict Judge(const RecordText& record) const;

 private:
  bool active_ = false;
  std::string contestId_;  // trimmed, in capitals; empty: any
  std::string from_;       // "YYYYMMDDHHMM"; empty: open
  std::string to_;
};

}  // namespace tarvelo
