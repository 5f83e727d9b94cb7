/*
 * Decides for each record whether it belongs to the chosen contest and period. The constructor
 * turns the typed ends of the period into "YYYYMMDDHHMM" once, and Judge brings a record's date
 * and time into the same form. With equal lengths and the largest unit first, comparing the texts
 * is comparing the times. The forms are described by letter patterns, from which the positions of
 * year, month, day, hour and minute are computed at compile time.
 */
#include "options/QsoFilter.h"

#include "text/Text.h"

namespace tarvelo {
namespace {

// 2000 is a leap year, being divisible by 400; 1900 is not.
bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Expects digits only, so callers test with AllDigits first.
std::int64_t Number(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Where the run of `letter` stands in a form such as "YYYYMMDD": its first character and its length.
struct Place {
  std::size_t at;
  std::size_t size;
};

// The letter must occur in the form. In "YYYYMMDD", 'M' gives position 4 and size 2.
constexpr Place PlaceIn(std::string_view form, char letter) {
  const std::size_t at = form.find(letter);
  std::size_t end = at;
  while (end < form.size() && form[end] == letter) ++end;
  return {at, end - at};
}

constexpr std::string_view Digits(std::string_view text, Place place) { return text.substr(place.at, place.size); }

// An ADIF date, and an ADIF time with its seconds or without them ("HHMM").
constexpr std::string_view kDateForm = "YYYYMMDD";
constexpr std::string_view kTimeForm = "HHMMSS";
constexpr Place kYear = PlaceIn(kDateForm, 'Y');
constexpr Place kMonth = PlaceIn(kDateForm, 'M');
constexpr Place kDay = PlaceIn(kDateForm, 'D');
constexpr Place kHour = PlaceIn(kTimeForm, 'H');
constexpr Place kMinute = PlaceIn(kTimeForm, 'M');
constexpr std::size_t kMinuteDigits = kMinute.at + kMinute.size;  // "HHMM"

// Whether `hhmm`, four digits, is a time of 00:00 to 23:59.
bool IsClockMinute(std::string_view hhmm) {
  return Number(Digits(hhmm, kHour)) <= 23 && Number(Digits(hhmm, kMinute)) <= 59;
}

}  // namespace

std::optional<std::int64_t> DayNumber(std::string_view date) {
  if (date.size() != kDateForm.size() || !AllDigits(date)) return std::nullopt;
  const std::int64_t year = Number(Digits(date, kYear));
  const std::int64_t month = Number(Digits(date, kMonth));
  const std::int64_t day = Number(Digits(date, kDay));
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0)) return std::nullopt;
  // Days from 1970-01-01 of a proleptic Gregorian date (the civil-calendar formula).
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = y / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // Counts from 1 March, so that a leap day falls at the end of the year. For 1970-01-01, y is
  // 1969, era 4, yearOfEra 369 and dayOfYear 306; dayOfEra is then 135080, and 4 * 146097 + 135080
  // - 719468 is 0.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::optional<std::string> MinuteOf(std::string_view typed) {
  const std::string_view text = Trim(typed);
  if (text.size() != kTypedMinuteForm.size()) return std::nullopt;
  // The form's letters, read in order, are an ADIF date and "HHMM".
  std::string minute;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A capital in the form takes a character of the text, and any other character must match
    // exactly: "2024-05-11 09:30" becomes "202405110930".
    const bool digit = kTypedMinuteForm[i] >= 'A' && kTypedMinuteForm[i] <= 'Z';
    if (digit) {
      minute += text[i];
    } else if (text[i] != kTypedMinuteForm[i]) {
      return std::nullopt;
    }
  }
  if (!AllDigits(minute) || !DayNumber(minute.substr(0, kDateForm.size()))) return std::nullopt;
  if (!IsClockMinute(std::string_view(minute).substr(kDateForm.size()))) return std::nullopt;
  return minute;
}

QsoFilter::QsoFilter(const ConversionOptions& options)
    : contestId_(UpperCase(Trim(options.OnlyContestId))),
      from_(MinuteOf(options.PeriodFrom).value_or("")),
      to_(MinuteOf(options.PeriodTo).value_or("")) {
  // Set in the body because active_ is declared before the strings and would be initialised ahead
  // of them.
  active_ = !contestId_.empty() || !from_.empty() || !to_.empty();
}

QsoFilter::Verdict QsoFilter::Judge(const RecordText& record) const {
  if (!contestId_.empty()) {
    const auto id = WellFormedValue(record, KnownField::ContestId);
    // With a contest ID set, a record for which no CONTEST_ID value is obtained counts as another
    // contest's.
    if (!id || !EqualNoCase(Trim(*id), contestId_)) return Verdict::OtherContest;
  }
  if (from_.empty() && to_.empty()) return Verdict::Keep;
  const auto date = WellFormedValue(record, KnownField::QsoDate);
  auto time = WellFormedValue(record, KnownField::TimeOn);
  // TIME_OFF stands in only when the record has no TIME_ON at all, not when its TIME_ON is
  // unusable.
  if (!time && record.Known(KnownField::TimeOn) == nullptr) time = WellFormedValue(record, KnownField::TimeOff);
  if (!date || !time || !DayNumber(*date)) return Verdict::Keep;
  if ((time->size() != kMinuteDigits && time->size() != kTimeForm.size()) || !AllDigits(*time)) return Verdict::Keep;
  // Seconds are neither range-checked nor compared.
  if (!IsClockMinute(time->substr(0, kMinuteDigits))) return Verdict::Keep;
  const std::string minute = std::string(*date) + std::string(time->substr(0, kMinuteDigits));
  // Both ends belong to the period: with an end of 23:59, a QSO at 23:59:59 is cut to 23:59 and
  // kept.
  if ((!from_.empty() && minute < from_) || (!to_.empty() && minute > to_)) return Verdict::OutsidePeriod;
  return Verdict::Keep;
}

}  // namespace tarvelo
