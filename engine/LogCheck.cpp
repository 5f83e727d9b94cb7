#include "LogCheck.h"

#include <algorithm>

#include "ConversionError.h"
#include "Text.h"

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

bool IsBlank(std::string_view column) { return Trim(column).empty(); }

std::string_view Column(std::string_view line, ColumnSpan span) { return line.substr(span.begin, span.end - span.begin); }

// Words of a column, split at runs of the codes 0 to 32.
std::size_t Words(std::string_view text) {
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool space = static_cast<unsigned char>(c) <= 32;
    words += !space && !inWord ? 1 : 0;
    inWord = !space;
  }
  return words;
}

bool IsCabrilloCall(std::string_view call) {
  return !call.empty() && std::all_of(call.begin(), call.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '/';
  });
}

// "n QSOs <many> (first in line L)." or "1 QSO <one> (line L)."
std::string Counted(std::int64_t count, std::int64_t line, std::string_view many, std::string_view one) {
  if (count == 1) return "1 QSO " + std::string(one) + " (line " + std::to_string(line) + ").";
  return std::to_string(count) + " QSOs " + std::string(many) + " (first in line " + std::to_string(line) + ").";
}

std::string WithHint(std::string text, std::int64_t count, std::uint32_t held, std::span<const std::string_view> fields) {
  std::string names;
  std::size_t named = 0;
  for (std::size_t i = 0; i < fields.size() && named < kHintsNamed; ++i) {
    if ((held & (std::uint32_t{1} << i)) == 0) continue;
    if (named++ > 0) names += ", ";
    names += fields[i].substr(1, fields[i].size() - 2);
  }
  if (named == 0) return text;
  return text + (count == 1 ? " Fields with a value in it: " : " Fields with a value in all of them: ") + names + ".";
}

}  // namespace

bool InAmateurBand(std::string_view mhz) {
  constexpr std::size_t kLongestWhole = 7;  // 7500000 MHz, the top of the table
  const std::size_t point = mhz.find_first_of(".,");
  const std::string_view whole = mhz.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mhz.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  if (!AllDigits(whole) || !AllDigits(fraction)) return false;
  const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  if (significant.size() > kLongestWhole) return false;
  // In half hertz: the digits past the sixth decimal only tell whether the value lies above.
  std::int64_t hz = 0;
  for (const char c : significant) hz = hz * 10 + (c - '0');
  for (std::size_t i = 0; i < 6; ++i) hz = hz * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  const bool above = fraction.size() > 6 && fraction.substr(6).find_first_not_of('0') != std::string_view::npos;
  const std::int64_t halfHz = 2 * hz + (above ? 1 : 0);
  return std::any_of(kAmateurBands.begin(), kAmateurBands.end(),
                     [&](const Band& band) { return 2 * band.lowHz <= halfHz && halfHz <= 2 * band.highHz; });
}

LogCheck::LogCheck() {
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

  time_.assign(Column(line, facts.dateColumn));
  time_.append(Column(line, facts.timeColumn));
  if (qsos_ > 1 && time_ < previousTime_) earlier_.Note(sourceLine);
  previousTime_.swap(time_);

  if (!IsCabrilloCall(facts.call)) badCall_.Note(sourceLine);
  if (!facts.freq.empty() && !InAmateurBand(facts.freq)) outOfBand_.Note(sourceLine);
  if (facts.date.size() != 8 || !AllDigits(facts.date) || (facts.time.size() != 4 && facts.time.size() != 6) ||
      !AllDigits(facts.time)) {
    badDateTime_.Note(sourceLine);
  }
  if (!noSent && !noReceived && Words(sent) != Words(received)) partsDiffer_.Note(sourceLine);
}

void LogCheck::NoteTextWithoutEor(std::int64_t sourceLine) { textWithoutEorLine_ = sourceLine; }

void LogCheck::NoteTextAfterEndMark(std::int64_t sourceLine) { endMarkLine_ = sourceLine; }

std::vector<std::string> LogCheck::Warnings() const {
  std::vector<std::string> warnings;
  if (qsos_ == 0) warnings.emplace_back("No QSO line was written: the file holds no record that ends in <EOR>.");
  if (noSent_.count > 0) {
    warnings.push_back(WithHint(Counted(noSent_.count, noSent_.firstLine, "have no sent exchange", "has no sent exchange"),
                                noSent_.count, sentHint_.stillHeld, kSentFields));
  }
  if (noReceived_.count > 0) {
    warnings.push_back(WithHint(
        Counted(noReceived_.count, noReceived_.firstLine, "have no received exchange", "has no received exchange"),
        noReceived_.count, receivedHint_.stillHeld, kReceivedFields));
  }
  if (timeOff_.count > 0) {
    warnings.push_back(Counted(timeOff_.count, timeOff_.firstLine, "have no TIME_ON; their TIME_OFF was used",
                               "has no TIME_ON; its TIME_OFF was used"));
  }
  if (earlier_.count > 0) {
    warnings.push_back(Counted(earlier_.count, earlier_.firstLine, "are earlier than the QSO before them",
                               "is earlier than the QSO before it"));
  }
  if (badCall_.count > 0) {
    warnings.push_back(Counted(badCall_.count, badCall_.firstLine,
                               "have a call that is empty or holds other characters than A-Z, 0-9 and /",
                               "has a call that is empty or holds other characters than A-Z, 0-9 and /"));
  }
  if (outOfBand_.count > 0) {
    warnings.push_back(Counted(outOfBand_.count, outOfBand_.firstLine, "have a frequency outside the amateur bands",
                               "has a frequency outside the amateur bands"));
  }
  if (badDateTime_.count > 0) {
    warnings.push_back(Counted(badDateTime_.count, badDateTime_.firstLine,
                               "have a date or time in another form than YYYYMMDD and HHMM or HHMMSS",
                               "has a date or time in another form than YYYYMMDD and HHMM or HHMMSS"));
  }
  if (textWithoutEorLine_ > 0) {
    warnings.push_back("Text after the last <EOR> was not converted (line " + std::to_string(textWithoutEorLine_) +
                       "): a record without <EOR>?");
  }
  if (endMarkLine_ > 0) {
    warnings.push_back("Reading stopped at the end-of-file mark (byte 26) in line " + std::to_string(endMarkLine_) +
                       "; the file goes on after it.");
  }
  if (partsDiffer_.count > 0) {
    warnings.push_back(Counted(partsDiffer_.count, partsDiffer_.firstLine,
                               "have a received exchange with another number of parts than the sent one",
                               "has a received exchange with another number of parts than the sent one"));
  }
  return warnings;
}

}  // namespace tarvelo
