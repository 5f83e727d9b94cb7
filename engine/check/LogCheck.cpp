#include "check/LogCheck.h"

#include <algorithm>
#include <cstring>

#include "cabrillo/Bands.h"
#include "cabrillo/Modes.h"
#include "bytes/ByteScan.h"
#include "options/QsoFilter.h"
#include "text/Text.h"
#include "bytes/WordBytes.h"

namespace tarvelo {
namespace {

static_assert(kColumnRoom >= 16, "a column is read in one 16-byte step from its start");

// The words of a column of a QSO line.
[[gnu::always_inline]] inline std::size_t WordsOf(const char* line, ColumnSpan span) {
  const std::string_view text(line + span.begin, span.end - span.begin);
  return text.size() <= 16 ? bytes::CountWordsInRoom16(text) : bytes::CountWords(text);
}
std::size_t WordsOf(const QsoLine& line, std::size_t column) { return WordsOf(line.text.data(), line.columns[column]); }

// Only A-Z, 0-9 and "/", one of them at least.
bool IsCabrilloCall(std::string_view call) {
  if (call.empty()) return false;
  // Calls of up to 16 characters (all real ones) are tested in one 16-byte step.
  return call.size() <= 16 ? bytes::AllCallCharactersInRoom16(call) : bytes::AllCallCharactersPlain(call);
}

// The bits of DigitBits16 where a text of `pattern`'s form has a digit ("9").
constexpr std::uint32_t DigitsOfPattern(std::string_view pattern) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) bits |= pattern[i] == '9' ? std::uint32_t{1} << i : 0;
  return bits;
}

// Whether the date read is YYYYMMDD and the time HHMM or HHMMSS. A date of eight characters has
// them all in its column, and the time's first four follow it in theirs, all in one 16-byte step
// from the date column's start. (A control character in them is a "?" there, no digit.)
bool IsDateAndTime(const QsoLine& line, const QsoFacts& facts) {
  constexpr std::size_t kDateRead = 8;  // YYYYMMDD
  constexpr std::uint32_t kDigits = DigitsOfPattern("9999-99-99 9999");
  const std::string_view time = facts.time;
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
  return facts.date.size() == kDateRead &&
         (bytes::DigitBits16(line.text.data() + line.columns[kDateColumn].begin) & kDigits) == kDigits &&
         (time.size() == 4 || (time.size() == 6 && digit(time[4]) && digit(time[5])));
}

// The bands (a bit each, by their place in Bands.h) that CATEGORY-BAND `category` allows; 0 for ALL
// and the categories of no band list (LIGHT, VHF-FM-ONLY).
std::uint64_t CategoryBands(std::string_view category) {
  static_assert(bands::kBands.size() <= 64, "a bit for each band");
  for (std::size_t band = 0; band < bands::kBands.size(); ++band) {
    if (bands::kBands[band].category == category && !category.empty()) return std::uint64_t{1} << band;
  }
  std::uint64_t allowed = 0;
  for (const bands::BandGroup& group : bands::kBandGroups) {
    if (group.category != category) continue;
    for (const std::string_view name : group.bands) {
      if (const auto index = name.empty() ? std::nullopt : AdifBandIndex(name)) allowed |= std::uint64_t{1} << *index;
    }
  }
  return allowed;
}

// A step of the QSO key's hash: `word` mixed into `hash`.
std::uint64_t Mixed(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
  return hash ^ (hash >> 29);
}

// `text` mixed into `hash`, eight characters at a time (the text's size is to be mixed in apart).
inline std::uint64_t MixedText(std::uint64_t hash, std::string_view text) {
  const char* at = text.data();
  std::size_t left = text.size();
  for (; left > 8; at += 8, left -= 8) hash = Mixed(hash, bytes::Load8(at));
  return left == 0 ? hash : Mixed(hash, bytes::ShortKey(at, left));
}

// The QSO's call, band, mode, date and time (the line's columns, `time` made of them) as one number.
// Without a band known, its FREQ stands for it.
std::uint64_t QsoKey(const QsoFacts& facts, const QsoTime& time) {
  // The mode column has two characters at most, the band list fewer than 255 bands.
  constexpr std::uint64_t kNoBandKey = 0xFF;
  const std::string_view mode = facts.mode.substr(0, 2);
  std::uint64_t sizes = mode.empty() ? 0 : bytes::ShortKey(mode.data(), mode.size());
  sizes |= std::uint64_t{facts.band ? *facts.band : kNoBandKey} << 16 | std::uint64_t{facts.call.size()} << 24;
  std::uint64_t hash = Mixed(Mixed(Mixed(0, time.High()), time.Low()), sizes);
  if (!facts.band) hash = Mixed(MixedText(hash, facts.freq), facts.freq.size());
  hash = MixedText(hash, facts.call);
  return Mixed(hash, hash >> 32);  // the table's slot is the low bits: the high ones mixed into them
}

// Whether a contest name is one a checker takes: A-Z, 0-9 and "-", at most 32 of them.
bool IsCabrilloContestName(std::string_view name) {
  constexpr std::size_t kLongestName = 32;
  const auto allowed = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; };
  return !name.empty() && name.size() <= kLongestName && std::all_of(name.begin(), name.end(), allowed);
}

}  // namespace

QsoTime QsoTime::Other(std::string_view date, std::string_view time) {
  std::array<char, 16> text{};
  date = date.substr(0, kDateWidth);
  time = time.substr(0, kTimeWidth);
  std::copy(date.begin(), date.end(), text.begin());
  std::copy(time.begin(), time.end(), text.begin() + static_cast<std::ptrdiff_t>(date.size()));
  QsoTime other;
  other.high_ = __builtin_bswap64(bytes::Load8(text.data()));
  other.low_ = __builtin_bswap64(bytes::Load8(text.data() + 8));
  return other;
}

LogCheck::LogCheck(const ConversionOptions& options, const LinePlan& plan, std::span<const ColumnSpan> columns)
    : plan_(plan),
      columns_(columns.data()),
      callColumn_(plan.CallColumn()),
      allowedModes_(options.CategoryMode),
      categoryBands_(CategoryBands(options.CategoryBand)),
      checkSpan_(Trim(options.PeriodFrom).empty() && Trim(options.PeriodTo).empty()) {
  found_.categoryMode = options.CategoryMode;
  found_.categoryBand = options.CategoryBand;
  for (const std::size_t c : plan.grouped) {
    const Side side = plan.columns[c].side;
    found_.parts.push_back(PartFinding{c, side, {}, (std::uint32_t{1} << HintFieldsOf(side).size()) - 1});
  }
  found_.pairsDiffer.resize(plan.pairs.size());
  for (const PartFinding& part : found_.parts) partColumns_[partCount_++] = columns_ + part.column;
  const auto placeOf = [&](std::size_t column) {
    return static_cast<std::uint8_t>(std::find(plan.grouped.begin(), plan.grouped.end(), column) - plan.grouped.begin());
  };
  for (const auto& [sent, received] : plan.pairs) pairPlaces_[pairCount_++] = {placeOf(sent), placeOf(received)};
  for (std::size_t c = 0; c < plan.columns.size(); ++c) {
    if (plan.columns[c].kind == LineColumn::Kind::Transmitter) transmitterColumn_ = c;
  }
  found_.noTransmitter = plan.transmitterWanted && options.TransmitterField.empty();
  if (options.Contest != nullptr && options.Contest->asksName && !IsCabrilloContestName(options.ContestName)) {
    found_.contestName = options.ContestName;
  }
}

void LogCheck::NoteParts(const QsoLine& line, const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine) {
  const auto whole = [&](Side side) { return facts.whole[static_cast<std::size_t>(side)]; };
  for (PartFinding& part : found_.parts) {
    // A side taken whole has no parts of its own.
    if (WordsOf(line, part.column) != 0 || whole(part.side)) continue;
    part.blank.Note(sourceLine);
    NoteHint(part, record);
  }
  if (!whole(Side::Sent) && !whole(Side::Received)) {
    for (std::size_t i = 0; i < plan_.pairs.size(); ++i) {
      const std::size_t sent = WordsOf(line, plan_.pairs[i].first), received = WordsOf(line, plan_.pairs[i].second);
      if (sent != 0 && received != 0 && sent != received) found_.pairsDiffer[i].Note(sourceLine);
    }
    return;
  }
  // The sides in all: a whole side's words, or its parts' (a report is one word).
  std::size_t inAll[2] = {0, 0};
  for (const Side side : {Side::Sent, Side::Received}) {
    const std::size_t first = plan_.FirstPartOf(side);
    std::size_t& sum = inAll[static_cast<std::size_t>(side)];
    if (whole(side)) {
      sum = WordsOf(line, first);
    } else {
      for (std::size_t c = first; c < first + plan_.PartsOf(side); ++c) sum += plan_.columns[c].grouped ? WordsOf(line, c) : 1;
    }
  }
  if (inAll[0] != inAll[1]) found_.sidesDiffer.Note(sourceLine);
}

void LogCheck::NoteHint(PartFinding& part, const RecordText& record) {
  const std::span<const std::string_view> names = HintFieldsOf(part.side);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((part.stillHeld & bit) == 0) continue;
    // A malformed tag holds no value here; the QSO line did not need it.
    const auto value = WellFormedValue(record.Find(names[i]));
    if (!value || Trim(*value).empty()) part.stillHeld &= ~bit;
  }
}

template <std::size_t kParts, std::size_t kPairs>
[[gnu::always_inline]] inline bool LogCheck::PartsUsual(const QsoLine& line) const {
  const std::size_t parts = kParts != 0 ? kParts : partCount_;
  const std::size_t pairs = kPairs != 0 ? kPairs : pairCount_;
  std::array<std::uint32_t, kMostColumns> words;  // by place in found_.parts
  bool noneBlank = true;
  for (std::size_t i = 0; i < parts; ++i) {
    words[i] = static_cast<std::uint32_t>(WordsOf(line.text.data(), *partColumns_[i]));
    noneBlank &= words[i] != 0;
  }
  bool noneDiffer = true;
  for (std::size_t i = 0; i < pairs; ++i) noneDiffer &= words[pairPlaces_[i].first] == words[pairPlaces_[i].second];
  return noneBlank && noneDiffer;
}

void LogCheck::NoteQso(std::string_view text, const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine) {
  const QsoLine line{text, columns_};
  ++found_.qsos;
  // A column of blanks has no words; the parts of an exchange are its words.
  const bool partsUsual = partCount_ == 2 && pairCount_ == 1 ? PartsUsual<2, 1>(line) : PartsUsual<0, 0>(line);
  if (!partsUsual || facts.whole[0] || facts.whole[1]) NoteParts(line, facts, record, sourceLine);
  if (transmitterColumn_ != 0) {
    const std::string_view transmitter = line.Column(transmitterColumn_);
    if (transmitter != "0" && transmitter != "1") found_.otherTransmitters.Note(sourceLine);
  }
  if (facts.timeFromTimeOff) found_.timeOff.Note(sourceLine);

  const QsoTime time(line.Column(kDateColumn), line.Column(kTimeColumn));
  if (found_.qsos > 1 && time < previousTime_) found_.earlier.Note(sourceLine);
  previousTime_ = time;
  if (qsoKeys_.Seen(QsoKey(facts, time))) found_.twice.Note(sourceLine);

  // The call written, as its column begins: there a control character in it is a "?", which is no
  // call character (and a "?" of two bytes leaves the column shorter, but still in the line's room).
  if (!IsCabrilloCall({line.text.data() + line.columns[callColumn_].begin, facts.call.size()})) {
    found_.badCall.Note(sourceLine);
  }
  if (facts.controlColumns != 0) {
    found_.controlCharacters.Note(sourceLine);
    found_.controlColumns |= facts.controlColumns;
  }
  if (!facts.freq.empty() && !facts.freqInBand && !facts.freqFollowsBand) found_.outOfBand.Note(sourceLine);
  if (facts.freqFollowsBand) found_.freqOutsideBand.Note(sourceLine);
  if (facts.freqInOtherBand) found_.freqInOtherBand.Note(sourceLine);
  if (!allowedModes_.Any() && !allowedModes_.Allows(facts.mode)) found_.otherModes.Note(sourceLine);
  if (categoryBands_ != 0 && (!facts.band || ((categoryBands_ >> *facts.band) & 1) == 0)) {
    found_.otherBands.Note(sourceLine);
  }
  if (!IsDateAndTime(line, facts)) found_.badDateTime.Note(sourceLine);
  if (checkSpan_) NoteDate(facts.date);
}

void LogCheck::NoteOtherDate(std::string_view date) {
  if (date.size() != previousDate_.size()) return;
  if (!previousDay_ || bytes::Load8(date.data()) != bytes::Load8(previousDate_.data())) {
    std::memcpy(previousDate_.data(), date.data(), previousDate_.size());
    previousDay_ = DayNumber(date);
  }
  if (!previousDay_) return;
  if (!found_.anyDay || *previousDay_ < found_.firstDay) {
    found_.firstDay = *previousDay_;
    found_.firstDate = previousDate_;
  }
  if (!found_.anyDay || *previousDay_ > found_.lastDay) {
    found_.lastDay = *previousDay_;
    found_.lastDate = previousDate_;
  }
  found_.anyDay = true;
}

void LogCheck::NameLeftOut(std::int64_t sourceLine, const RecordFault& fault) {
  std::string reason = fault.Text();
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  found_.leftOutNamed.emplace_back(sourceLine, std::move(reason));
}

void LogCheck::NoteTextWithoutEor(std::int64_t sourceLine) { found_.textWithoutEorLine = sourceLine; }

void LogCheck::NoteTextAfterEndMark(std::int64_t sourceLine) { found_.endMarkLine = sourceLine; }

std::vector<Warning> LogCheck::Warnings() const {
  std::vector<Warning> warnings;
  for (const WarningRow& row : WarningRows()) AddWarnings(row, found_, plan_, warnings);
  return warnings;
}

}  // namespace tarvelo
