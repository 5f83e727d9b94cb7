#include "options/QsoFilter.h"

#include "text/Text.h"

namespace tarvelo {
namespace {

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int64_t Number(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<std::int64_t> DayNumber(std::string_view date) {
  if (date.size() != 8 || !AllDigits(date)) return std::nullopt;
  const std::int64_t year = Number(date.substr(0, 4));
  const std::int64_t month = Number(date.substr(4, 2));
  const std::int64_t day = Number(date.substr(6, 2));
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0)) return std::nullopt;
  // Days from 1970-01-01 of a proleptic Gregorian date (the civil-calendar formula).
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = y / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::optional<std::string> MinuteOf(std::string_view typed) {
  const std::string_view text = Trim(typed);
  // YYYY-MM-DD HH:MM
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return std::nullopt;
  const std::string date = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) + std::string(text.substr(8, 2));
  const std::string_view hour = text.substr(11, 2);
  const std::string_view minute = text.substr(14, 2);
  if (!DayNumber(date) || !AllDigits(hour) || !AllDigits(minute)) return std::nullopt;
  if (Number(hour) > 23 || Number(minute) > 59) return std::nullopt;
  return date + std::string(hour) + std::string(minute);
}

QsoFilter::QsoFilter(const ConversionOptions& options)
    : contestId_(UpperCase(Trim(options.OnlyContestId))),
      from_(MinuteOf(options.PeriodFrom).value_or("")),
      to_(MinuteOf(options.PeriodTo).value_or("")) {
  active_ = !contestId_.empty() || !from_.empty() || !to_.empty();
}

QsoFilter::Verdict QsoFilter::Judge(const RecordText& record) const {
  if (!contestId_.empty()) {
    const auto id = WellFormedValue(record, KnownField::ContestId);
    if (!id || !EqualNoCase(Trim(*id), contestId_)) return Verdict::OtherContest;
  }
  if (from_.empty() && to_.empty()) return Verdict::Keep;
  const auto date = WellFormedValue(record, KnownField::QsoDate);
  auto time = WellFormedValue(record, KnownField::TimeOn);
  if (!time && record.Known(KnownField::TimeOn) == nullptr) time = WellFormedValue(record, KnownField::TimeOff);
  if (!date || !time || !DayNumber(*date)) return Verdict::Keep;
  if ((time->size() != 4 && time->size() != 6) || !AllDigits(*time)) return Verdict::Keep;
  if (Number(time->substr(0, 2)) > 23 || Number(time->substr(2, 2)) > 59) return Verdict::Keep;
  const std::string minute = std::string(*date) + std::string(time->substr(0, 4));
  if ((!from_.empty() && minute < from_) || (!to_.empty() && minute > to_)) return Verdict::OutsidePeriod;
  return Verdict::Keep;
}

}  // namespace tarvelo
