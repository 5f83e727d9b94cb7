#include "LogCheck.h"

#include <algorithm>
#include <cstring>

#include "ConversionError.h"
#include "QsoFilter.h"
#include "Text.h"
#include "WordBytes.h"

namespace tarvelo {
namespace {

// Where a sent or received exchange that is not in its column may be found, most likely first.
constexpr std::array<std::string_view, 10> kSentFields = {
    "<STX_STRING:",    "<STX:",           "<MY_STATE:", "<MY_CQ_ZONE:", "<MY_ITU_ZONE:",
    "<MY_ARRL_SECT:", "<MY_GRIDSQUARE:", "<MY_NAME:",  "<TX_PWR:",     "<MY_DARC_DOK:"};
constexpr std::array<std::string_view, 15> kReceivedFields = {
    "<SRX_STRING:", "<SRX:",   "<STATE:",      "<VE_PROV:", "<CQZ:",  "<ITUZ:",       "<ARRL_SECT:", "<CLASS:",
    "<CHECK:",      "<PRECEDENCE:", "<DARC_DOK:", "<GRIDSQUARE:", "<NAME:", "<AGE:", "<RX_PWR:"};
constexpr std::size_t kHintsNamed = 3;

struct Band {
  std::int64_t lowHz;
  std::int64_t highHz;
};

constexpr std::int64_t kMHz = 1'000'000;

// The ADIF band table, in hertz, edges included.
constexpr std::array<Band, 33> kAmateurBands = {{
    {135'700, 137'800},
    {472'000, 479'000},
    {501'000, 504'000},
    {1'800'000, 2'000'000},
    {3'500'000, 4'000'000},
    {5'060'000, 5'450'000},
    {7'000'000, 7'300'000},
    {10'100'000, 10'150'000},
    {14'000'000, 14'350'000},
    {18'068'000, 18'168'000},
    {21'000'000, 21'450'000},
    {24'890'000, 24'990'000},
    {28'000'000, 29'700'000},
    {40 * kMHz, 45 * kMHz},
    {50 * kMHz, 54 * kMHz},
    {54'000'001, 69'900'000},
    {70 * kMHz, 71 * kMHz},
    {144 * kMHz, 148 * kMHz},
    {222 * kMHz, 225 * kMHz},
    {420 * kMHz, 450 * kMHz},
    {902 * kMHz, 928 * kMHz},
    {1240 * kMHz, 1300 * kMHz},
    {2300 * kMHz, 2450 * kMHz},
    {3300 * kMHz, 3500 * kMHz},
    {5650 * kMHz, 5925 * kMHz},
    {10000 * kMHz, 10500 * kMHz},
    {24000 * kMHz, 24250 * kMHz},
    {47000 * kMHz, 47200 * kMHz},
    {75500 * kMHz, 81000 * kMHz},
    {119980 * kMHz, 123000 * kMHz},
    {134000 * kMHz, 149000 * kMHz},
    {241000 * kMHz, 250000 * kMHz},
    {300000 * kMHz, 7500000 * kMHz},
}};

// For each whole MHz below 64, the first band that does not end below it, where the search for a
// frequency of that many MHz begins: at most three bands later it has its answer.
constexpr std::size_t kIndexedMHz = 64;
constexpr std::array<std::uint8_t, kIndexedMHz> kFirstBandFrom = [] {
  std::array<std::uint8_t, kIndexedMHz> first{};
  for (std::size_t mhz = 0; mhz < kIndexedMHz; ++mhz) {
    std::uint8_t band = 0;
    while (kAmateurBands[band].highHz < static_cast<std::int64_t>(mhz) * kMHz) ++band;
    first[mhz] = band;
  }
  return first;
}();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// YYYYMMDD: eight digits, looked at in one go as it is done for every QSO.
bool IsDate(std::string_view date) { return date.size() == 8 && bytes::EightDigits(bytes::Load8(date.data())); }

// HHMM or HHMMSS.
bool IsTime(std::string_view time) { return (time.size() == 4 || time.size() == 6) && AllDigits(time); }

bool IsSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsBlank(std::string_view column) { return std::all_of(column.begin(), column.end(), IsSpace); }

std::string_view Column(std::string_view line, ColumnSpan span) {
  return std::string_view(line.data() + span.begin, span.end - span.begin);
}

constexpr std::array<bool, 256> kCallCharacters = [] {
  std::array<bool, 256> allowed{};
  for (char c = 'A'; c <= 'Z'; ++c) allowed[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) allowed[static_cast<unsigned char>(c)] = true;
  allowed['/'] = true;
  return allowed;
}();

bool IsCabrilloCall(std::string_view call) {
  return !call.empty() &&
         std::all_of(call.begin(), call.end(), [](char c) { return kCallCharacters[static_cast<unsigned char>(c)]; });
}

// "n QSOs <many> (first in line L)." or "1 QSO <one> (line L)."
std::string Counted(std::int64_t count, std::int64_t line, std::string_view many, std::string_view one) {
  if (count == 1) return "1 QSO " + std::string(one) + " (line " + std::to_string(line) + ").";
  return std::to_string(count) + " QSOs " + std::string(many) + " (first in line " + std::to_string(line) + ").";
}

// The names of the first three fields of `fields` whose bits `held` keeps.
std::vector<std::string> HintedFields(std::uint32_t held, std::span<const std::string_view> fields) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size() && names.size() < kHintsNamed; ++i) {
    if ((held & (std::uint32_t{1} << i)) != 0) names.emplace_back(fields[i].substr(1, fields[i].size() - 2));
  }
  return names;
}

// Appends " Fields with a value in all of them: A, B, C." (in it, for one QSO) naming the warning's
// fields; nothing when it names none.
void AppendHint(Warning& warning) {
  if (warning.fields.empty()) return;
  warning.text += warning.count == 1 ? " Fields with a value in it: " : " Fields with a value in all of them: ";
  for (std::size_t i = 0; i < warning.fields.size(); ++i) {
    if (i > 0) warning.text += ", ";
    warning.text += warning.fields[i];
  }
  warning.text += ".";
}

}  // namespace

bool InAmateurBand(std::string_view mhz) {
  constexpr std::size_t kLongestWhole = 7;  // 7500000 MHz, the top of the table
  constexpr std::size_t kDecimalsKept = 6;  // hertz
  constexpr std::array<std::int64_t, kDecimalsKept + 1> kScale = {1'000'000, 100'000, 10'000, 1'000, 100, 10, 1};
  std::size_t at = 0;
  while (at < mhz.size() && mhz[at] == '0') ++at;  // leading zeros say nothing
  const std::size_t wholeStart = at;
  std::int64_t whole = 0;
  for (; at < mhz.size() && IsDigit(mhz[at]); ++at) {
    if (at - wholeStart == kLongestWhole) return false;  // above the table, and before the number overflows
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
  if (at != mhz.size() || !digits) return false;
  // In half hertz, so that a value just above an edge stays above it.
  const std::int64_t halfHz = 2 * (whole * kMHz + fraction) + (above ? 1 : 0);
  const auto endsBelow = [](const Band& b, std::int64_t value) { return 2 * b.highHz < value; };
  const auto band =
      whole < static_cast<std::int64_t>(kIndexedMHz)
          ? std::find_if_not(kAmateurBands.begin() + kFirstBandFrom[static_cast<std::size_t>(whole)], kAmateurBands.end(),
                             [&](const Band& b) { return endsBelow(b, halfHz); })
          : std::lower_bound(kAmateurBands.begin(), kAmateurBands.end(), halfHz, endsBelow);
  return band != kAmateurBands.end() && 2 * band->lowHz <= halfHz;
}

QsoTime::QsoTime(std::string_view date, std::string_view time) {
  constexpr std::size_t kDate = 10;
  constexpr std::size_t kTime = 4;
  if (date.size() == kDate && time.size() == kTime) {  // nearly always: copies of a fixed size cost least
    std::memcpy(text_.data(), date.data(), kDate);
    std::memcpy(text_.data() + kDate, time.data(), kTime);
    size_ = kDate + kTime;
    return;
  }
  date = date.substr(0, kDate);
  time = time.substr(0, text_.size() - date.size());
  std::copy(date.begin(), date.end(), text_.begin());
  std::copy(time.begin(), time.end(), text_.begin() + static_cast<std::ptrdiff_t>(date.size()));
  size_ = date.size() + time.size();
}

bool QsoTime::operator<(const QsoTime& other) const {
  if (size_ == text_.size() && other.size_ == text_.size()) return std::memcmp(text_.data(), other.text_.data(), 14) < 0;
  const int order = std::memcmp(text_.data(), other.text_.data(), std::min(size_, other.size_));
  return order < 0 || (order == 0 && size_ < other.size_);
}

LogCheck::LogCheck(bool checkSpan) : checkSpan_(checkSpan) {
  sentHint_.stillHeld = (std::uint32_t{1} << kSentFields.size()) - 1;
  receivedHint_.stillHeld = (std::uint32_t{1} << kReceivedFields.size()) - 1;
}

void LogCheck::FieldHint::Note(const RecordText& record, std::span<const std::string_view> openings) {
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((stillHeld & bit) == 0) continue;
    bool held = false;
    try {
      const auto value = FindTagValue(record, openings[i]);
      held = value && !Trim(*value).empty();
    } catch (const ConversionError&) {
      // A malformed tag holds no value here; the QSO line did not need it.
    }
    if (!held) stillHeld &= ~bit;
  }
}

void LogCheck::NoteQso(std::string_view line, const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine) {
  ++qsos_;
  const std::string_view sent = Column(line, facts.sentColumn);
  const std::string_view received = Column(line, facts.receivedColumn);
  const bool noSent = IsBlank(sent);
  const bool noReceived = IsBlank(received);
  if (noSent) {
    noSent_.Note(sourceLine);
    sentHint_.Note(record, kSentFields);
  }
  if (noReceived) {
    noReceived_.Note(sourceLine);
    receivedHint_.Note(record, kReceivedFields);
  }
  if (facts.timeFromTimeOff) timeOff_.Note(sourceLine);

  const QsoTime time(Column(line, facts.dateColumn), Column(line, facts.timeColumn));
  if (qsos_ > 1 && time < previousTime_) earlier_.Note(sourceLine);
  previousTime_ = time;

  if (!IsCabrilloCall(facts.call)) badCall_.Note(sourceLine);
  if (!facts.freq.empty() && !InAmateurBand(facts.freq)) outOfBand_.Note(sourceLine);
  if (!IsDate(facts.date) || !IsTime(facts.time)) badDateTime_.Note(sourceLine);
  if (checkSpan_) NoteDate(facts.date);
  if (!noSent && !noReceived && bytes::CountWords(sent) != bytes::CountWords(received)) partsDiffer_.Note(sourceLine);
}

void LogCheck::NoteDate(std::string_view date) {
  if (date.size() != previousDate_.size()) return;
  if (!previousDay_ || std::memcmp(date.data(), previousDate_.data(), previousDate_.size()) != 0) {
    std::memcpy(previousDate_.data(), date.data(), previousDate_.size());
    previousDay_ = DayNumber(date);
  }
  if (!previousDay_) return;
  if (!anyDay_ || *previousDay_ < firstDay_) {
    firstDay_ = *previousDay_;
    firstDate_ = previousDate_;
  }
  if (!anyDay_ || *previousDay_ > lastDay_) {
    lastDay_ = *previousDay_;
    lastDate_ = previousDate_;
  }
  anyDay_ = true;
}

void LogCheck::NoteTextWithoutEor(std::int64_t sourceLine) { textWithoutEorLine_ = sourceLine; }

void LogCheck::NoteTextAfterEndMark(std::int64_t sourceLine) { endMarkLine_ = sourceLine; }

std::vector<Warning> LogCheck::Warnings() const {
  std::vector<Warning> warnings;
  // A finding over QSOs: what n of them have (first in line L), or what the one has (line L).
  const auto counted = [&warnings](WarningKind kind, const Finding& finding, std::string_view many,
                                   std::string_view one) {
    if (finding.count == 0) return false;
    warnings.push_back({kind, finding.count, finding.firstLine, {}, Counted(finding.count, finding.firstLine, many, one)});
    return true;
  };
  constexpr std::int64_t kContestDays = 4;
  if (anyDay_ && lastDay_ - firstDay_ > kContestDays) {
    const auto shown = [](const std::array<char, 8>& date) {  // YYYY-MM-DD
      std::string text(date.data(), date.size());
      text.insert(6, 1, '-');
      text.insert(4, 1, '-');
      return text;
    };
    warnings.push_back({WarningKind::LogbookSpan, 0, 0, {},
                        "The QSOs span " + std::to_string(lastDay_ - firstDay_) + " days (" + shown(firstDate_) +
                            " to " + shown(lastDate_) +
                            "); a contest lasts a few days \u2014 set the contest period to convert only its QSOs."});
  }
  if (qsos_ == 0) {
    warnings.push_back(
        {WarningKind::NoQsoLine, 0, 0, {}, "No QSO line was written: the file holds no record that ends in <EOR>."});
  }
  if (counted(WarningKind::NoSentExchange, noSent_, "have no sent exchange", "has no sent exchange")) {
    warnings.back().fields = HintedFields(sentHint_.stillHeld, kSentFields);
    AppendHint(warnings.back());
  }
  if (counted(WarningKind::NoReceivedExchange, noReceived_, "have no received exchange", "has no received exchange")) {
    warnings.back().fields = HintedFields(receivedHint_.stillHeld, kReceivedFields);
    AppendHint(warnings.back());
  }
  counted(WarningKind::TimeOffUsed, timeOff_, "have no TIME_ON; their TIME_OFF was used",
          "has no TIME_ON; its TIME_OFF was used");
  counted(WarningKind::OutOfOrder, earlier_, "are earlier than the QSO before them", "is earlier than the QSO before it");
  counted(WarningKind::BadCall, badCall_, "have a call that is empty or holds other characters than A-Z, 0-9 and /",
          "has a call that is empty or holds other characters than A-Z, 0-9 and /");
  counted(WarningKind::OutsideBands, outOfBand_, "have a frequency outside the amateur bands",
          "has a frequency outside the amateur bands");
  counted(WarningKind::DateTimeForm, badDateTime_, "have a date or time in another form than YYYYMMDD and HHMM or HHMMSS",
          "has a date or time in another form than YYYYMMDD and HHMM or HHMMSS");
  if (textWithoutEorLine_ > 0) {
    warnings.push_back({WarningKind::TextWithoutEor, 0, textWithoutEorLine_, {},
                        "Text after the last <EOR> was not converted (line " + std::to_string(textWithoutEorLine_) +
                            "): a record without <EOR>?"});
  }
  if (endMarkLine_ > 0) {
    warnings.push_back({WarningKind::TextAfterEndMark, 0, endMarkLine_, {},
                        "Reading stopped at the end-of-file mark (byte 26) in line " + std::to_string(endMarkLine_) +
                            "; the file goes on after it."});
  }
  counted(WarningKind::PartsDiffer, partsDiffer_, "have a received exchange with another number of parts than the sent one",
          "has a received exchange with another number of parts than the sent one");
  return warnings;
}

}  // namespace tarvelo
