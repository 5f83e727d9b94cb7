#include "check/LogCheck.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "cabrillo/Bands.h"
#include "cabrillo/Modes.h"
#include "bytes/ByteScan.h"
#include "options/QsoFilter.h"
#include "text/Text.h"
#include "bytes/WordBytes.h"

namespace tarvelo {
namespace {

// Where a sent or received exchange that is not in its column may be found, most likely first.
constexpr std::array<std::string_view, 10> kSentFields = {
    "STX_STRING",    "STX",           "MY_STATE", "MY_CQ_ZONE", "MY_ITU_ZONE",
    "MY_ARRL_SECT", "MY_GRIDSQUARE", "MY_NAME",  "TX_PWR",     "MY_DARC_DOK"};
constexpr std::array<std::string_view, 15> kReceivedFields = {
    "SRX_STRING", "SRX",   "STATE",      "VE_PROV", "CQZ",  "ITUZ",       "ARRL_SECT", "CLASS",
    "CHECK",      "PRECEDENCE", "DARC_DOK", "GRIDSQUARE", "NAME", "AGE", "RX_PWR"};

// The fields a side's hint names, where they hold a value in every record without the part.
std::span<const std::string_view> HintFieldsOf(Side side) {
  return side == Side::Sent ? std::span<const std::string_view>(kSentFields) : kReceivedFields;
}

constexpr std::size_t kHintsNamed = 3;

std::string_view Column(std::string_view line, ColumnSpan span) {
  return std::string_view(line.data() + span.begin, span.end - span.begin);
}

// How a warning names the line a record begins on: "line L of the ADIF file".
std::string FileLine(std::int64_t line) { return "line " + std::to_string(line) + " of the ADIF file"; }

// "n QSOs <many> (first in line L of the ADIF file)." or "1 QSO <one> (line L of the ADIF file)."
std::string Counted(std::int64_t count, std::int64_t line, std::string_view many, std::string_view one) {
  if (count == 1) return "1 QSO " + std::string(one) + " (" + FileLine(line) + ").";
  return std::to_string(count) + " QSOs " + std::string(many) + " (first in " + FileLine(line) + ").";
}

// The names of the first three fields of `fields` whose bits `held` keeps.
std::vector<std::string> HintedFields(std::uint32_t held, std::span<const std::string_view> fields) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size() && names.size() < kHintsNamed; ++i) {
    if ((held & (std::uint32_t{1} << i)) != 0) names.emplace_back(fields[i]);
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
  const std::string_view mode = facts.mode.substr(0, 2);
  std::uint64_t sizes = mode.empty() ? 0 : bytes::ShortKey(mode.data(), mode.size());
  sizes |= std::uint64_t{facts.band ? *facts.band : 0xFF} << 16 | std::uint64_t{facts.call.size()} << 24;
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
  date = date.substr(0, 10);
  time = time.substr(0, 4);
  std::copy(date.begin(), date.end(), text.begin());
  std::copy(time.begin(), time.end(), text.begin() + static_cast<std::ptrdiff_t>(date.size()));
  QsoTime other;
  other.high_ = __builtin_bswap64(bytes::Load8(text.data()));
  other.low_ = __builtin_bswap64(bytes::Load8(text.data() + 8));
  return other;
}

LogCheck::LogCheck(const ConversionOptions& options, const LinePlan& plan)
    : plan_(plan),
      categoryMode_(options.CategoryMode),
      categoryBand_(options.CategoryBand),
      allowedModes_(ModesAllowedBy(options.CategoryMode)),
      categoryBands_(CategoryBands(options.CategoryBand)),
      checkSpan_(Trim(options.PeriodFrom).empty() && Trim(options.PeriodTo).empty()) {
  for (const std::size_t c : plan.grouped) {
    PartCheck& part = parts_.emplace_back(PartCheck{c, plan.columns[c].side, {}, {}});
    part.hint.stillHeld = (std::uint32_t{1} << HintFieldsOf(part.side).size()) - 1;
  }
  pairsDiffer_.resize(plan.pairs.size());
  noTransmitter_ = plan.transmitterWanted && options.TransmitterField.empty();
  if (options.Contest != nullptr && options.Contest->asksName && !IsCabrilloContestName(options.ContestName)) {
    contestName_ = options.ContestName;
  }
}

void LogCheck::NoteParts(const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine) {
  for (PartCheck& part : parts_) {
    if ((facts.findings.blankParts >> part.column & 1) == 0) continue;
    part.blank.Note(sourceLine);
    part.hint.Note(record, HintFieldsOf(part.side));
  }
  for (std::size_t i = 0; i < pairsDiffer_.size(); ++i) {
    if ((facts.findings.differingPairs >> i & 1) != 0) pairsDiffer_[i].Note(sourceLine);
  }
  if (facts.findings.sidesDiffer) sidesDiffer_.Note(sourceLine);
  if (facts.findings.otherTransmitter) otherTransmitters_.Note(sourceLine);
}

void LogCheck::FieldHint::Note(const RecordText& record, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((stillHeld & bit) == 0) continue;
    // A malformed tag holds no value here; the QSO line did not need it.
    const auto value = WellFormedValue(record.Find(names[i]));
    if (!value || Trim(*value).empty()) stillHeld &= ~bit;
  }
}

void LogCheck::NoteQso(std::string_view line, const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine) {
  ++qsos_;
  // A column of blanks has no words; the parts of an exchange are its words.
  if (facts.findings.Any()) NoteParts(facts, record, sourceLine);
  if (facts.timeFromTimeOff) timeOff_.Note(sourceLine);

  const QsoTime time(Column(line, facts.dateColumn), Column(line, facts.timeColumn));
  if (qsos_ > 1 && time < previousTime_) earlier_.Note(sourceLine);
  previousTime_ = time;
  if (qsoKeys_.Seen(QsoKey(facts, time))) twice_.Note(sourceLine);

  if (!facts.cabrilloCall) badCall_.Note(sourceLine);
  if (facts.controlColumns != 0) {
    controlCharacters_.Note(sourceLine);
    controlColumns_ |= facts.controlColumns;
  }
  if (!facts.freq.empty() && !facts.freqInBand && !facts.freqFollowsBand) outOfBand_.Note(sourceLine);
  if (facts.freqFollowsBand) freqOutsideBand_.Note(sourceLine);
  if (facts.freqInOtherBand) freqInOtherBand_.Note(sourceLine);
  if (allowedModes_ != 0 && (ModeBit(facts.mode) & allowedModes_) == 0) otherModes_.Note(sourceLine);
  if (categoryBands_ != 0 && (!facts.band || ((categoryBands_ >> *facts.band) & 1) == 0)) otherBands_.Note(sourceLine);
  if (!facts.digitsDateTime) badDateTime_.Note(sourceLine);
  if (checkSpan_) NoteDate(facts.date);
}

void LogCheck::NoteOtherDate(std::string_view date) {
  if (date.size() != previousDate_.size()) return;
  if (!previousDay_ || bytes::Load8(date.data()) != bytes::Load8(previousDate_.data())) {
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

void LogCheck::NameLeftOut(std::int64_t sourceLine, const RecordFault& fault) {
  std::string reason = fault.Text();
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  leftOutNamed_.emplace_back(sourceLine, std::move(reason));
}

void LogCheck::NoteTextWithoutEor(std::int64_t sourceLine) { textWithoutEorLine_ = sourceLine; }

void LogCheck::NoteTextAfterEndMark(std::int64_t sourceLine) { endMarkLine_ = sourceLine; }

namespace {

// A part's name as the texts call it: its column's name without the side.
std::string NameOfColumn(const LineColumn& column) {
  const std::string& name = column.name;
  return name.substr(name.find(' ') + 1);
}

}  // namespace

std::vector<Warning> LogCheck::Warnings() const {
  const auto partName = [this](std::size_t column) { return NameOfColumn(plan_.columns[column]); };
  std::vector<Warning> warnings;
  // A finding over QSOs: what n of them have (first in line L of the ADIF file), or what the one has.
  const auto counted = [&warnings](WarningKind kind, const Finding& finding, const std::string& many,
                                   const std::string& one) {
    if (finding.count == 0) return false;
    warnings.push_back({kind, finding.count, finding.firstLine, {}, Counted(finding.count, finding.firstLine, many, one)});
    return true;
  };
  if (leftOut_ > 0) {
    Warning warning{WarningKind::LeftOutRecords, leftOut_, leftOutNamed_.front().first, {}, "", leftOutNamed_};
    warning.text = leftOut_ == 1 ? "1 record could not become a QSO line and was left out: "
                                 : std::to_string(leftOut_) + " records could not become QSO lines and were left out: ";
    for (std::size_t i = 0; i < leftOutNamed_.size(); ++i) {
      // The file is named once, at the first.
      warning.text.append(i > 0 ? "; line " + std::to_string(leftOutNamed_[i].first) : FileLine(leftOutNamed_[i].first));
      warning.text.append(" (").append(leftOutNamed_[i].second).append(")");
    }
    const std::int64_t unnamed = leftOut_ - static_cast<std::int64_t>(leftOutNamed_.size());
    if (unnamed > 0) {
      warning.text.append("; and ").append(std::to_string(unnamed)).append(" more.");
    } else {
      warning.text.append(".");
    }
    warnings.push_back(std::move(warning));
  }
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
  for (const Side side : {Side::Sent, Side::Received}) {
    for (const PartCheck& part : parts_) {
      if (part.side != side) continue;
      const std::string blank = (side == Side::Sent ? "no sent " : "no received ") + partName(part.column);
      if (!counted(side == Side::Sent ? WarningKind::NoSentExchange : WarningKind::NoReceivedExchange, part.blank,
                   "have " + blank, "has " + blank)) {
        continue;
      }
      warnings.back().part = partName(part.column);
      warnings.back().fields = HintedFields(part.hint.stillHeld, HintFieldsOf(side));
      AppendHint(warnings.back());
    }
  }
  counted(WarningKind::TimeOffUsed, timeOff_, "have no TIME_ON; their TIME_OFF was used",
          "has no TIME_ON; its TIME_OFF was used");
  counted(WarningKind::OutOfOrder, earlier_, "are earlier than the QSO before them", "is earlier than the QSO before it");
  counted(WarningKind::Twice, twice_, "are in the log twice (the same call, band, mode, date and time)",
          "is in the log twice (the same call, band, mode, date and time)");
  counted(WarningKind::BadCall, badCall_, "have a call that is empty or holds other characters than A-Z, 0-9 and /",
          "has a call that is empty or holds other characters than A-Z, 0-9 and /");
  if (controlCharacters_.count > 0) {
    std::string columns;
    std::size_t named = 0;
    const std::size_t total = static_cast<std::size_t>(std::popcount(controlColumns_));
    for (std::size_t i = 0; i < plan_.columns.size(); ++i) {
      if ((controlColumns_ & (std::uint32_t{1} << i)) == 0) continue;
      columns.append(named == 0 ? "" : named + 1 == total ? " and " : ", ").append(plan_.columns[i].name);
      ++named;
    }
    columns.append(total == 1 ? " column" : " columns");
    const bool one = controlCharacters_.count == 1;
    std::string text = one ? std::string("1 QSO has") : std::to_string(controlCharacters_.count) + " QSOs have";
    text.append(" control characters, written as \"?\", in the ").append(columns);
    text.append(one ? " (" : " (first in ").append(FileLine(controlCharacters_.firstLine)).append(").");
    warnings.push_back({WarningKind::ControlCharacters, controlCharacters_.count, controlCharacters_.firstLine, {}, text});
  }
  counted(WarningKind::OutsideBands, outOfBand_, "have a frequency outside the amateur bands",
          "has a frequency outside the amateur bands");
  counted(WarningKind::FreqOutsideBand, freqOutsideBand_,
          "have a FREQ outside their BAND; the frequency column follows the BAND",
          "has a FREQ outside its BAND; the frequency column follows the BAND");
  counted(WarningKind::FreqInOtherBand, freqInOtherBand_, "have a FREQ in another band than their BAND; the FREQ was used",
          "has a FREQ in another band than its BAND; the FREQ was used");
  counted(WarningKind::DateTimeForm, badDateTime_, "have a date or time in another form than YYYYMMDD and HHMM or HHMMSS",
          "has a date or time in another form than YYYYMMDD and HHMM or HHMMSS");
  if (textWithoutEorLine_ > 0) {
    warnings.push_back({WarningKind::TextWithoutEor, 0, textWithoutEorLine_, {},
                        "Text after the last <EOR> was not converted (" + FileLine(textWithoutEorLine_) +
                            "): a record without <EOR>?"});
  }
  if (endMarkLine_ > 0) {
    warnings.push_back({WarningKind::TextAfterEndMark, 0, endMarkLine_, {},
                        "Reading stopped at the end-of-file mark (byte 26) in " + FileLine(endMarkLine_) +
                            "; the file goes on after it."});
  }
  const auto differ = [&](const Finding& finding, const std::string& name) {
    if (counted(WarningKind::PartsDiffer, finding, "have a received " + name + " with another number of parts than the sent one",
                "has a received " + name + " with another number of parts than the sent one")) {
      warnings.back().part = name;
    }
  };
  for (std::size_t i = 0; i < pairsDiffer_.size(); ++i) differ(pairsDiffer_[i], partName(plan_.pairs[i].second));
  differ(sidesDiffer_, "exchange");
  if (otherModes_.count > 0) {
    warnings.push_back({WarningKind::OtherModes, otherModes_.count, otherModes_.firstLine, {},
                        "CATEGORY-MODE is " + categoryMode_ + ", but " +
                            Counted(otherModes_.count, otherModes_.firstLine, "are in other modes", "is in another mode")});
  }
  if (otherBands_.count > 0) {
    warnings.push_back({WarningKind::OtherBands, otherBands_.count, otherBands_.firstLine, {},
                        "CATEGORY-BAND is " + categoryBand_ + ", but " +
                            Counted(otherBands_.count, otherBands_.firstLine, "are on other bands", "is on another band")});
  }
  if (noTransmitter_) {
    warnings.push_back({WarningKind::NoTransmitter, 0, 0, {},
                        "A multi-operator entry of one or two transmitters gives the transmitter (0 or 1) of each "
                        "QSO at the end of its line; name the ADIF field that holds it (the transmitter field, "
                        "--transmitter-field)."});
  }
  counted(WarningKind::OtherTransmitters, otherTransmitters_, "have a transmitter other than 0 or 1",
          "has a transmitter other than 0 or 1");
  if (!contestName_.empty()) {
    warnings.push_back({WarningKind::ContestName, 0, 0, {},
                        "The contest name \"" + Printable(contestName_) +
                            "\" holds other characters than A-Z, 0-9 and \"-\" or is longer than 32: a checker "
                            "may not know it."});
  }
  return warnings;
}

}  // namespace tarvelo
