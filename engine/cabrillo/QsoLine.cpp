#include "cabrillo/QsoLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "adif/AdifTags.h"
#include "cabrillo/Bands.h"
#include "bytes/ByteScan.h"
#include "options/CallUsed.h"
#include "run/ConversionError.h"
#include "text/Text.h"
#include "bytes/WordBytes.h"
#include "tarvelo/Choices.h"

namespace tarvelo {
namespace {

// The column of the band from 100 MHz up that holds a frequency of `whole`.`fraction` MHz, if any:
// the band's column, or empty.
std::string_view UpperBandColumn(std::string_view whole, std::string_view fraction) {
  constexpr std::size_t kLongestWhole = 9;  // far beyond every band, and short of overflowing
  if (whole.empty() || whole.size() > kLongestWhole || !AllDigits(whole) || !AllDigits(fraction)) return {};
  const std::int64_t mhz = std::stoll(std::string(whole));
  const bool exact = std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
  for (std::size_t band = 0; band < bands::kBands.size(); ++band) {
    const bands::Band& edges = bands::kBands[band];
    if (edges.column.empty()) continue;
    const std::int64_t lowMhz = edges.lowHz / bands::kMHz, highMhz = edges.highHz / bands::kMHz;
    if (mhz >= lowMhz && (mhz < highMhz || (mhz == highMhz && exact))) return bands::AlignedColumnOf(band);
  }
  return {};
}

// The bands' columns read whole megahertz: each band with a column has edges of whole megahertz.
static_assert([] {
  for (const bands::Band& band : bands::kBands) {
    if (!band.column.empty() && (band.lowHz % bands::kMHz != 0 || band.highHz % bands::kMHz != 0)) return false;
  }
  return true;
}());

// The column of a band taken by the first digits of a FREQ from 100 MHz up in no band; empty for none.
std::string_view GuessedBandColumn(std::string_view freq) {
  for (std::size_t band = 0; band < bands::kBands.size(); ++band) {
    const std::string_view digits = bands::kBands[band].leadingDigits;
    if (!digits.empty() && freq.starts_with(digits)) return bands::AlignedColumnOf(band);
  }
  return {};
}

// Where the "." or "," of a frequency stands; its size when it has none.
std::size_t PointOf(std::string_view text) {
  std::size_t point = 0;
  while (point < text.size() && text[point] != '.' && text[point] != ',') ++point;
  return point;
}

// The decimals of the megahertz that the kilohertz column shows.
constexpr std::size_t kKhzDecimals = 3;

// The kilohertz digits of a frequency below 100 MHz: its megahertz and first three decimals, zeros
// where there are fewer ("14.02" as "14020"); `point` is where its "." or "," stands (at most 2).
// Returns the characters written to `khz`, at most kFrequencyWidth.
[[gnu::noinline]] std::size_t KhzDigits(std::string_view text, std::size_t point, char* khz) {
  std::size_t size = text.copy(khz, point);
  for (std::size_t at = point + 1; at <= point + kKhzDecimals; ++at) {
    const char c = at < text.size() ? text[at] : '0';
    khz[size++] = c == ',' ? '.' : c;
  }
  return size;
}

// The kilohertz column of a frequency below 100 MHz, right-aligned in kFrequencyWidth characters.
[[gnu::always_inline]] inline std::string_view KhzColumn(std::string_view text, std::size_t point, std::array<char, 8>& column) {
  std::memcpy(column.data(), "        ", 8);
  // The megahertz, then three decimals, end at the column's end.
  char* const digits = column.data() + bands::kFrequencyWidth - kKhzDecimals - point;
  static_assert(kKhzDecimals == 3, "the three decimals below are looked at one by one");
  if (text.size() >= point + 1 + kKhzDecimals && text[point + 1] != ',' && text[point + 2] != ',' && text[point + 3] != ',') {
    // Nearly always: three decimals or more.
    if (point > 0) digits[0] = text[0];
    if (point > 1) digits[1] = text[1];
    std::memcpy(digits + point, text.data() + point + 1, kKhzDecimals);
  } else {
    KhzDigits(text, point, digits);
  }
  return {column.data(), bands::kFrequencyWidth};
}

// WorkedCall for a call that holds a byte above 127.
[[gnu::noinline]] std::string_view WorkedCallSlowly(std::string_view call, std::string& storage) {
  if (call.find('\xC3') == std::string_view::npos) return call;
  storage.assign(call);
  for (std::size_t at = 0; (at = storage.find('\xC3', at)) != std::string::npos; ++at) {
    if (at + 1 < storage.size() && (storage[at + 1] == '\x98' || storage[at + 1] == '\xB8')) storage.replace(at, 2, "0");
  }
  return storage;
}

// The call with each slashed zero, UTF-8 "Ø" or "ø", as the "0" it stands for; `storage` holds
// the changed call.
[[gnu::always_inline]] inline std::string_view WorkedCall(std::string_view call, std::string& storage) {
  return bytes::AnyAbove127(call) ? WorkedCallSlowly(call, storage) : call;
}

constexpr std::string_view kBlanks = "                ";  // 16

// The date column from YYYYMMDD as read: the year's four digits, "-", the month's two, "-", the
// day's two; where each piece stands in the value read and in the column.
constexpr std::size_t kDateRead = 8;
constexpr std::size_t kMonthRead = 4, kDayRead = 6;
constexpr std::size_t kMonthAt = 5, kDayAt = 8, kFirstDashAt = 4, kSecondDashAt = 7;
static_assert(kDayAt + 2 == kDateWidth);
// The mode column: a Cabrillo mode has two characters.
constexpr std::size_t kModeWidth = 2;
// Line rooms are laid out in blocks of this many bytes.
constexpr std::size_t kBlock = 16;

// "QSO: ", then each column followed by one blank.
constexpr std::string_view kLineStart = "QSO: ";

// The call columns are as wide as the longest call used; a longer worked call is written whole.
constexpr std::size_t kCallWidth = kLongestCallUsed;
// The widths the five fixed columns have in nearly every line: a frequency of 5 characters, a mode
// of 2, a date of 10, a time of 4 and the call used of at most kCallWidth.
constexpr std::array<std::size_t, kFixedColumns> kUsualFixedWidths = {bands::kFrequencyWidth, kModeWidth, kDateWidth,
                                                                      kTimeWidth, kCallWidth};
// The rooms of nearly every line, in bytes: of a report and an exchange a side, and of more parts.
// A run whose room fits one of them takes it whole, so that its template is copied in a number of
// blocks the compiler knows.
constexpr std::size_t kShortRoom = 96, kLongRoom = 128;
static_assert(kShortRoom % kBlock == 0 && kLongRoom % kBlock == 0);

// The slots of the line of a report and an exchange group a side (from STX and SRX), whose loops
// LayUsualFast unrolls: the most usual line of all.
constexpr QsoLineMaker::SlotCounts kReportAndExchange{2, 2, 0, 0};

// A count the compiler knows, or `runtime`.
template <std::size_t kCount>
[[gnu::always_inline]] inline std::size_t CountOf(std::size_t runtime) {
  return kCount == QsoLineMaker::kAnyCount ? runtime : kCount;
}

// Where the fixed column `column` begins when the columns before it have their usual widths.
constexpr std::size_t UsualAt(std::size_t column) {
  std::size_t at = kLineStart.size();
  for (std::size_t c = 0; c < column; ++c) at += kUsualFixedWidths[c] + 1;
  return at;
}
constexpr std::size_t kFrequencyAt = UsualAt(0), kModeAt = UsualAt(1), kDateAt = UsualAt(2), kTimeAt = UsualAt(3),
                      kCallUsedAt = UsualAt(4);



// A report as written: the field's value, or the mode's when the field is missing, empty or blank.
// ReportOf for a missing report, or one that begins with a blank.
[[gnu::noinline]] std::string_view OtherReport(const AdifField* field, std::string_view mapped) {
  return field == nullptr || Trim(field->value()).empty() ? DefaultReport(mapped) : field->value();
}
[[gnu::always_inline]] inline std::string_view ReportOf(const AdifField* field, std::string_view mapped) {
  // Nearly always the report is there and begins with a digit, or a sign.
  if (field != nullptr && !field->value().empty() && static_cast<unsigned char>(field->value().front()) > ' ') {
    return field->value();
  }
  return OtherReport(field, mapped);
}

// `text` cut to `cut` characters (0: not cut).
std::string_view Cut(std::string_view text, std::size_t cut) { return cut != 0 && text.size() > cut ? text.substr(0, cut) : text; }

// Puts `count` blanks at `at`.
char* PutBlanks(char* at, std::size_t count) {
  if (count <= kBlanks.size()) {
    std::memcpy(at, kBlanks.data(), kBlanks.size());
  } else {
    std::memset(at, ' ', count);
  }
  return at + count;
}

// Puts `text` filled with blanks to `width` characters as `align` says; a longer text whole.
char* PutColumn(char* at, std::string_view text, std::size_t width, PartAlign align) {
  const std::size_t blanks = width > text.size() ? width - text.size() : 0;
  if (align == PartAlign::Right) at = PutBlanks(at, blanks);
  bytes::CopySmall(at, text.data(), text.size());
  at += text.size();
  return align == PartAlign::Left ? PutBlanks(at, blanks) : at;
}

// YYYY-MM-DD from YYYYMMDD into `column`; a date of another length as far as it goes.
std::string_view DateColumn(std::string_view date, std::array<char, kDateWidth>& column, std::string& other) {
  if (date.size() == kDateRead) {
    std::memcpy(column.data(), date.data(), kMonthRead);
    column[kFirstDashAt] = '-';
    std::memcpy(column.data() + kMonthAt, date.data() + kMonthRead, 2);
    column[kSecondDashAt] = '-';
    std::memcpy(column.data() + kDayAt, date.data() + kDayRead, 2);
    return {column.data(), column.size()};
  }
  other.assign(date.substr(0, kMonthRead));
  other += '-';
  other += date.substr(std::min(std::size_t{kMonthRead}, date.size()), 2);
  other += '-';
  other += date.substr(std::min(std::size_t{kDayRead}, date.size()), 2);
  return other;
}

// Writes each control character and UTF-8 C1 code of the line as "?" (they would reach a reader's
// terminal and shift the columns), noting the columns they were in (`starts`: where each laid-out
// column begins, and its place in the plan) and keeping the spans right.
void MaskControlCharacters(std::string& line, QsoFacts& facts, std::span<const std::pair<std::size_t, std::size_t>> starts,
                           std::span<ColumnSpan> spans) {
  std::vector<std::size_t> drops;  // where a C1 code's two bytes became one character
  const auto before = line.size();
  ReplaceControlCharacters(line, [&](std::size_t at) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), std::pair<std::size_t, std::size_t>(at, kMostColumns));
    if (next != starts.begin()) facts.controlColumns |= std::uint32_t{1} << std::prev(next)->second;
    if (static_cast<unsigned char>(line[at]) == 0xC2) drops.push_back(at);
  });
  if (line.size() == before) return;
  const auto shift = [&](std::size_t at) {
    return at - static_cast<std::size_t>(std::count_if(drops.begin(), drops.end(), [&](std::size_t d) { return d < at; }));
  };
  for (ColumnSpan& span : spans) span = {shift(span.begin), shift(span.end)};
}

bool HasTransmitters(const ConversionOptions& options) {
  return options.CategoryOperator == "MULTI-OP" &&
         (options.CategoryTransmitter == "ONE" || options.CategoryTransmitter == "TWO");
}

const ContestLayout& LayoutOf(const ConversionOptions& options) {
  if (options.Contest != nullptr && options.Contest->layout != nullptr) return *options.Contest->layout;
  return *OtherContests().layout;
}

LineColumn::Field FieldNamed(const std::string& name) {
  const std::string readable = name + ":::";  // KnownFieldNamed reads four characters
  return {name, KnownFieldNamed(std::string_view(readable.data(), name.size()))};
}

}  // namespace

LinePlan PlanOf(const ConversionOptions& options) {
  LinePlan plan;
  const auto add = [&](LineColumn::Kind kind, std::size_t width, std::size_t cut, std::string name) -> LineColumn& {
    LineColumn& column = plan.columns.emplace_back();
    column.kind = kind;
    column.width = width;
    column.cut = cut;
    column.name = std::move(name);
    return column;
  };
  using Kind = LineColumn::Kind;
  add(Kind::Frequency, 0, 0, "frequency");
  add(Kind::Mode, kModeWidth, kModeWidth, "mode");
  add(Kind::Date, 0, 0, "date");
  add(Kind::Time, 0, kTimeWidth, "time");
  add(Kind::CallUsed, kCallWidth, 0, "call used");
  const ContestLayout& layout = LayoutOf(options);
  const auto side = [&](Side which) {
    const auto& choices = which == Side::Sent ? options.SentParts : options.ReceivedParts;
    const std::vector<LayoutPart>& parts = layout.PartsOf(which);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const LayoutPart& part = parts[i];
      const auto chosen = std::find_if(choices.begin(), choices.end(),
                                       [&](const ConversionOptions::PartChoice& c) { return EqualNoCase(c.label, part.label); });
      const PartSource& source = chosen != choices.end() ? chosen->source : part.source;
      LineColumn& column = add(Kind::Part, part.width, source.cut != 0 ? source.cut : part.source.cut,
                               (which == Side::Sent ? "sent " : "received ") + part.name);
      column.side = which;
      column.source = source.kind;
      column.align = part.align;
      column.part = i;
      column.label = part.label;
      column.text = source.text;
      column.grouped = source.kind != PartKind::Report;
      if (column.grouped) plan.grouped.push_back(plan.columns.size() - 1);
      for (const std::string& name : source.fields) column.fields.push_back(FieldNamed(name));
    }
    plan.parts_[static_cast<std::size_t>(which)] = parts.size();
    plan.wholeField[static_cast<std::size_t>(which)] =
        (which == Side::Sent ? options.SentWhole : options.ReceivedWhole).value_or(layout.WholeOf(which));
  };
  side(Side::Sent);
  add(Kind::Call, kCallWidth, 0, "call");
  side(Side::Received);
  for (std::size_t r = plan.FirstPartOf(Side::Received); r < plan.columns.size(); ++r) {
    for (std::size_t c = plan.FirstPartOf(Side::Sent); c < plan.CallColumn(); ++c) {
      if (plan.columns[c].grouped && plan.columns[r].grouped && EqualNoCase(plan.columns[c].label, plan.columns[r].label)) {
        plan.pairs.emplace_back(c, r);
      }
    }
  }
  plan.transmitterWanted = layout.transmitter && HasTransmitters(options);
  if (plan.transmitterWanted && !options.TransmitterField.empty()) {
    add(Kind::Transmitter, 1, 0, "transmitter").fields.push_back(FieldNamed(options.TransmitterField));
  }
  return plan;
}

std::string FrequencyFromFreq(std::string_view freq) {
  const std::string_view text = Trim(freq);
  const std::size_t point = PointOf(text);
  if (point <= 2) {
    std::array<char, 8> column;
    return std::string(KhzColumn(text, point, column));
  }
  std::string work(text);
  std::replace(work.begin(), work.end(), ',', '.');
  if (point == work.size()) work += '.';  // whole megahertz
  work += "000";
  const std::string_view band = UpperBandColumn(std::string_view(work).substr(0, point),
                                                std::string_view(work).substr(point + 1));
  if (!band.empty()) return std::string(band);
  if (const std::string_view guessed = GuessedBandColumn(work); !guessed.empty()) return std::string(guessed);
  return work;
}

namespace {

// The column of each band's lower edge, made once.
const std::array<std::string, bands::kBands.size()>& BandColumns() {
  static const std::array<std::string, bands::kBands.size()> columns = [] {
    std::array<std::string, bands::kBands.size()> made;
    for (std::size_t band = 0; band < made.size(); ++band) made[band] = FrequencyFromFreq(MhzText(LowerEdgeOf(band)));
    return made;
  }();
  return columns;
}

}  // namespace

std::string_view BandColumn(std::string_view band) {
  const std::optional<std::size_t> index = AdifBandIndex(band);
  return index ? std::string_view(BandColumns()[*index]) : band;
}

QsoLineMaker::QsoLineMaker(const ConversionOptions& options) : options_(options), plan_(PlanOf(options)) {
  callUsedColumn_.assign(CallUsedOf(options));
  serialWidth_ = DigitsOf(options.SerialFormat);
  const std::vector<LineColumn>& columns = plan_.columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const LineColumn& column = columns[c];
    if (column.kind == LineColumn::Kind::Part && column.source == PartKind::Text) texts_[c] = column.text;
    if (column.kind == LineColumn::Kind::Part && column.source == PartKind::Serial) counts_ = true;
  }
  counts_ = counts_ || (options.SentGroupSource == SentSource::Fixed && options.AutoIncrease &&
                        LayoutOf(options).ExchangePart(Side::Sent) != nullptr);
  {
    // A record without fields fails at the same column whatever the record before was.
    QsoFacts facts;
    ExchangeState exchange;
    Gather(texts_, facts, RecordText{}, exchange, emptyFault_);
  }

  // The usual run: every column of a width its text nearly always keeps, found in the record as it is.
  usualRun_ = callUsedColumn_.size() <= kCallWidth && plan_.wholeField[0].empty() && plan_.wholeField[1].empty();
  for (std::size_t c = kFixedColumns; c < columns.size() && usualRun_; ++c) {
    const LineColumn& column = columns[c];
    if (column.kind != LineColumn::Kind::Part) continue;
    const bool fieldExchange = column.source == PartKind::Exchange &&
                               (column.side == Side::Sent ? options.SentGroupSource == SentSource::Default
                                                          : options.ReceivedGroupSource == ReceivedSource::Default &&
                                                                !options.StateAsSrx);
    usualRun_ = column.width != 0 && column.width <= kWidestPart &&
                (column.source == PartKind::Fields || column.source == PartKind::Text ||
                 column.source == PartKind::Report || fieldExchange);
  }
  if (!usualRun_) return;

  std::array<std::size_t, kMostColumns> starts{};  // where each column begins in the template
  std::size_t at = kLineStart.size();
  std::size_t room = 0;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    starts[c] = at;
    room = std::max(room, at + kColumnRoom);
    const std::size_t width = c < kFixedColumns ? kUsualFixedWidths[c] : columns[c].width;
    usualColumns_[c] = {at, at + width};
    at += width + 1;
  }
  templateSize_ = at;
  // A room of up to 96 or 128 bytes is laid out as that many, in steps of those sizes.
  templateRoom_ = (std::max(room, templateSize_) + kBlock - 1) / kBlock * kBlock;
  const bool narrow = std::all_of(columns.begin() + kFixedColumns, columns.end(),
                                  [](const LineColumn& c) { return c.width <= kColumnRoom; });
  if (narrow && templateRoom_ <= kShortRoom) {
    templateRoom_ = kShortRoom;
  } else if (narrow && templateRoom_ <= kLongRoom) {
    templateRoom_ = kLongRoom;
  }
  template_ = std::make_unique<char[]>(templateRoom_);
  char* const line = template_.get();
  std::memset(line, ' ', templateRoom_);
  std::memcpy(line, kLineStart.data(), kLineStart.size());
  line[kDateAt + kFirstDashAt] = '-';
  line[kDateAt + kSecondDashAt] = '-';
  std::memcpy(line + kCallUsedAt, callUsedColumn_.data(), callUsedColumn_.size());
  for (std::size_t c = kFixedColumns; c < columns.size(); ++c) {
    const LineColumn& column = columns[c];
    const Slot slot{static_cast<std::uint16_t>(starts[c]), static_cast<std::uint8_t>(column.width),
                    static_cast<std::uint8_t>(column.cut != 0 ? column.cut : kAllOfText), kNotKnown, static_cast<std::uint8_t>(c),
                    column.align == PartAlign::Right};
    if (column.grouped) groupedSlots_.push_back(slot);
    const auto known = [&](KnownField field) {
      Slot made = slot;
      made.known = static_cast<std::uint8_t>(field);
      return made;
    };
    if (column.kind == LineColumn::Kind::Call) {
      callSlot_ = known(KnownField::Call);
    } else if (column.kind == LineColumn::Kind::Transmitter) {
      otherSlots_.push_back(slot);
    } else if (column.source == PartKind::Text) {
      const std::string_view text = Cut(column.text, column.cut);
      if (text.size() > column.width) {
        usualRun_ = false;  // a fixed text wider than its column moves the columns after it
        return;
      }
      PutColumn(line + starts[c], text, column.width, column.align);
    } else if (column.source == PartKind::Report) {
      reportSlots_.push_back(known(column.side == Side::Sent ? KnownField::RstSent : KnownField::RstRcvd));
    } else if (column.source == PartKind::Exchange) {
      groupSlots_.push_back(known(column.side == Side::Sent ? KnownField::Stx : KnownField::Srx));
    } else if (column.fields.size() == 1 && column.fields.front().known) {
      knownSlots_.push_back(known(*column.fields.front().known));
    } else {
      otherSlots_.push_back(slot);
    }
  }
  const SlotCounts counts{reportSlots_.size(), groupSlots_.size(), knownSlots_.size(), otherSlots_.size()};
  if (templateRoom_ == kShortRoom && counts == kReportAndExchange) {
    layUsualFast_ = &QsoLineMaker::LayUsualFast<kShortRoom, kReportAndExchange>;
  } else if (templateRoom_ == kShortRoom) {
    layUsualFast_ = &QsoLineMaker::LayUsualFast<kShortRoom, SlotCounts{}>;
  } else if (templateRoom_ == kLongRoom) {
    layUsualFast_ = &QsoLineMaker::LayUsualFast<kLongRoom, SlotCounts{}>;
  } else {
    layUsualFast_ = &QsoLineMaker::LayUsualFast<0, SlotCounts{}>;
  }
}

[[gnu::always_inline]] inline std::string_view QsoLineMaker::Frequency(QsoFacts& facts, const RecordText& record, RecordFault& fault) {
  facts.freqFollowsBand = false;
  facts.freqInOtherBand = false;
  // Nearly every record: a FREQ of the usual form in the band that its BAND names.
  const AdifField* freqField = record.Known(KnownField::Freq);
  const AdifField* bandField = record.Known(KnownField::Band);
  if (freqField != nullptr && bandField != nullptr && !freqField->malformed() && !bandField->malformed()) {
    const std::string_view freq = freqField->value();
    if (const std::int64_t hz = UsualMhz(freq); hz >= 0) {
      if (const std::optional<std::size_t> band = BandOf(Hertz{hz, false});
          band && IsBandNamed(*band, Trim(bandField->value()))) {
        facts.freq = freq;
        facts.freqInBand = true;
        facts.band = band;
        return KhzColumn(freq, freq[1] == '.' || freq[1] == ',' ? 1 : 2, khz_);
      }
    }
  }
  return OtherFrequency(facts, record, fault);
}

std::string_view QsoLineMaker::OtherFrequency(QsoFacts& facts, const RecordText& record, RecordFault& fault) {
  facts.freq = Trim(FieldValue(record, KnownField::Freq, fault).value_or(std::string_view{}));
  if (fault) return {};
  const auto fromFreq = [&](std::string_view text) -> std::string_view {
    const std::size_t point = PointOf(text);
    if (point <= 2) return KhzColumn(text, point, khz_);
    frequencyText_ = FrequencyFromFreq(text);
    return frequencyText_;
  };
  if (facts.freq.empty()) {
    const std::string_view band = FieldValue(record, KnownField::Band, fault).value_or(std::string_view{});
    if (fault) return {};
    if (band.empty()) {
      fault.Note(RecordFault::Kind::NoFrequency);
      return {};
    }
    facts.freqInBand = false;
    facts.band = AdifBandIndex(Trim(band));
    return BandColumn(band);
  }
  const std::optional<Hertz> f = ParseMhz(facts.freq);
  const std::optional<std::size_t> asRead = f ? BandOf(*f) : std::nullopt;
  facts.freqInBand = asRead.has_value();
  facts.band = asRead;
  const std::optional<std::string_view> bandValue = WellFormedValue(record, KnownField::Band);
  // Nearly always FREQ lies in the record's BAND, which one comparison tells.
  if (!bandValue || (asRead && IsBandNamed(*asRead, Trim(*bandValue)))) return fromFreq(facts.freq);
  const std::optional<std::size_t> band = AdifBandIndex(Trim(*bandValue));
  if (!band) return fromFreq(facts.freq);
  for (const std::int64_t divisor : {1'000, 1'000'000}) {
    if (!f) break;
    const Hertz scaled = DividedBy(*f, divisor);
    if (BandOf(scaled) == band) {
      facts.freqFollowsBand = true;
      facts.band = band;
      frequencyText_ = FrequencyFromFreq(MhzText(scaled));
      return frequencyText_;
    }
  }
  if (asRead) {
    facts.freqInOtherBand = true;
    return fromFreq(facts.freq);
  }
  facts.freqFollowsBand = true;
  facts.band = band;
  return BandColumn(*bandValue);
}

QsoLineMaker::UsualBand QsoLineMaker::OtherUsualBand(std::size_t inBand, std::string_view bandValue) {
  // As OtherFrequency has it: a FREQ in another band than its BAND keeps its column; one in no
  // band takes the BAND's (a thousandth or a millionth of a usual FREQ lies in no band either).
  UsualBand band{inBand, false, false, true, {}};
  const std::string_view name = Trim(bandValue);
  const std::optional<std::size_t> named = AdifBandIndex(name);
  if (!named) return band;
  if (inBand != kNoBand) {
    band.inOtherBand = true;
    return band;
  }
  band.followsBand = true;
  band.band = *named;
  band.column = BandColumns()[*named];
  // A BAND with blanks around it is its own column (BandColumn).
  band.usual = band.column.size() == bands::kFrequencyWidth && name.size() == bandValue.size();
  return band;
}


std::string_view QsoLineMaker::PartText(std::size_t c, const RecordText& record, std::string_view mode,
                                        ExchangeState& exchange, RecordFault& fault) {
  const LineColumn& column = plan_.columns[c];
  std::string& scratch = scratch_[c];
  switch (column.source) {
    case PartKind::Fields:
      for (const LineColumn::Field& field : column.fields) {
        const auto value = field.known ? FieldValue(record, *field.known, fault) : FieldValue(record, field.name, fault);
        if (fault) return {};
        if (value && !Trim(*value).empty()) return Cut(Trim(*value), column.cut);
      }
      return {};
    case PartKind::Text: return Cut(column.text, column.cut);
    case PartKind::Serial: return TakeSerial(options_, exchange, scratch);
    case PartKind::Report: {
      const KnownField field = column.side == Side::Sent ? KnownField::RstSent : KnownField::RstRcvd;
      (void)FieldValue(record, field, fault);  // a malformed report fails its record
      return Cut(ReportOf(record.Known(field), mode), column.cut);
    }
    case PartKind::Exchange:
      return column.side == Side::Sent ? SentGroupColumn(record, options_, column.cut, exchange, scratch, fault)
                                       : ReceivedGroupColumn(record, options_, scratch, fault);
  }
  return {};
}

[[gnu::always_inline]] inline void QsoLineMaker::Gather(Texts& texts, QsoFacts& facts, const RecordText& record,
                                                       ExchangeState& exchange, RecordFault& fault) {
  texts[0] = Frequency(facts, record, fault);
  if (fault) return;
  const std::string_view modeValue = NeededValue(record, KnownField::Mode, fault);
  if (fault) return;
  const std::string_view mapped = MapMode(modeValue, options_.DigitalModeMapping);
  facts.mode = mapped;
  texts[1] = Cut(mapped, kModeWidth);
  facts.date = NeededValue(record, KnownField::QsoDate, fault);
  if (fault) return;
  texts[2] = DateColumn(facts.date, dateText_, scratch_[2]);
  const auto timeOn = FieldValue(record, KnownField::TimeOn, fault);
  if (fault) return;
  facts.timeFromTimeOff = !timeOn;
  if (timeOn) {
    facts.time = *timeOn;
  } else if (const auto timeOff = FieldValue(record, KnownField::TimeOff, fault)) {
    facts.time = *timeOff;
  } else {
    fault.Note(RecordFault::Kind::NoTime);
    return;
  }
  texts[3] = Cut(facts.time, kTimeWidth);
  texts[4] = callUsedColumn_;
  const std::vector<LineColumn>& columns = plan_.columns;
  for (std::size_t c = kFixedColumns; c < columns.size(); ++c) {
    const LineColumn& column = columns[c];
    switch (column.kind) {
      case LineColumn::Kind::Part: {
        const std::size_t side = static_cast<std::size_t>(column.side);
        if (column.part == 0) {
          facts.whole[side] = false;
          if (const std::string& field = plan_.wholeField[side]; !field.empty()) {
            const std::string_view whole = Trim(FieldValue(record, field, fault).value_or(std::string_view{}));
            if (fault) return;
            facts.whole[side] = !whole.empty();
            if (facts.whole[side]) {
              // The side is this one text, in place of its parts.
              const std::size_t parts = plan_.PartsOf(column.side);
              for (std::size_t p = 0; p < parts; ++p) texts[c + p] = {};
              texts[c] = whole;
              c += parts - 1;
              continue;
            }
          }
        }
        texts[c] = PartText(c, record, mapped, exchange, fault);
        if (fault) return;
        break;
      }
      case LineColumn::Kind::Call:
        facts.call = WorkedCall(Trim(NeededValue(record, KnownField::Call, fault)), facts.callText);
        if (fault) return;
        texts[c] = facts.call;
        break;
      case LineColumn::Kind::Transmitter:
        texts[c] = Trim(FieldValue(record, column.fields.front().name, fault).value_or(std::string_view{}));
        if (fault) return;
        break;
      default: break;
    }
  }
  // Last, when no column can fail any more: a record left out leaves no group behind.
  RememberGroups(texts, facts, exchange);
}

void QsoLineMaker::RememberGroups(const Texts& texts, const QsoFacts& facts, ExchangeState& exchange) {
  for (const Side side : {Side::Sent, Side::Received}) {
    GroupList& list = side == Side::Sent ? exchange.sent : exchange.received;
    if (list.size() >= kGroupsKept) continue;  // a full list is the rule
    const std::size_t first = plan_.FirstPartOf(side);
    const std::size_t parts = plan_.PartsOf(side);
    if (facts.whole[static_cast<std::size_t>(side)]) {
      RememberGroup(list, texts[first]);
      continue;
    }
    // Nearly always one part of the side is grouped: its text is the group.
    std::size_t grouped = 0;
    std::string_view only;
    for (std::size_t c = first; c < first + parts; ++c) {
      if (plan_.columns[c].grouped && !Trim(texts[c]).empty()) {
        ++grouped;
        only = texts[c];
      }
    }
    if (grouped <= 1) {
      RememberGroup(list, only);
      continue;
    }
    group_.clear();
    for (std::size_t c = first; c < first + parts; ++c) {
      if (!plan_.columns[c].grouped) continue;  // (a report's text may be of a record before)
      const std::string_view text = Trim(texts[c]);
      if (text.empty()) continue;
      if (!group_.empty()) group_ += ' ';
      group_.append(text);
    }
    RememberGroup(list, group_);
  }
}

std::size_t QsoLineMaker::Room(const Texts& texts) const {
  // Each column with its blank, a whole side in the width of all its parts; kColumnRoom bytes more
  // for the reading of a column whole.
  std::size_t room = kLineStart.size() + kColumnRoom;
  for (std::size_t c = 0; c < plan_.columns.size(); ++c) room += plan_.columns[c].width + texts[c].size() + 2;
  return room;
}

std::size_t QsoLineMaker::LayOut(char* line, const Texts& texts, QsoFacts& facts) {
  // Where each laid-out column begins, with its place in the plan.
  std::array<std::pair<std::size_t, std::size_t>, kMostColumns> starts;
  std::size_t laidOut = 0;
  std::array<ColumnSpan, kMostColumns>& spans = columns_;
  usualColumnsIn_ = false;
  char* at = line;
  at = std::copy(kLineStart.begin(), kLineStart.end(), at);
  const std::vector<LineColumn>& columns = plan_.columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const LineColumn& column = columns[c];
    std::size_t width = column.width;
    PartAlign align = column.align;
    const bool part = column.kind == LineColumn::Kind::Part;
    const std::size_t side = static_cast<std::size_t>(column.side);
    if (part && facts.whole[side]) {
      if (column.part != 0) {
        spans[c] = {};
        continue;
      }
      // A side taken whole has the width of all its parts and the blanks between them, its text on the left.
      width = 0;
      for (std::size_t p = 0; p < plan_.PartsOf(column.side); ++p) width += columns[c + p].width + 1;
      width -= 1;
      align = PartAlign::Left;
    }
    const std::size_t begin = static_cast<std::size_t>(at - line);
    starts[laidOut++] = {begin, c};
    at = PutColumn(at, texts[c], width, align);
    spans[c] = {begin, static_cast<std::size_t>(at - line)};
    *at++ = ' ';
  }
  std::size_t size = static_cast<std::size_t>(at - line);
  facts.controlColumns = 0;
  if (!bytes::AllPrintableAscii(line, size) && bytes::AnyControlByte(line, size)) {
    std::string text(line, size);
    MaskControlCharacters(text, facts, std::span(starts.data(), laidOut), spans);
    std::memcpy(line, text.data(), text.size());
    size = text.size();
  }
  return size;
}

namespace {

// Copies `Blocks` blocks of kBlock bytes, unrolled.
template <std::size_t Blocks>
[[gnu::always_inline]] inline void CopyBlocks(char* to, const char* from) {
  struct Sixteen {
    char bytes[kBlock];
  };
  for (std::size_t at = 0; at < Blocks * sizeof(Sixteen); at += sizeof(Sixteen)) {
    Sixteen block;
    std::memcpy(&block, from + at, sizeof block);
    std::memcpy(to + at, &block, sizeof block);
  }
}

}  // namespace

template <std::size_t kRoom>
[[gnu::always_inline]] inline void QsoLineMaker::CopyTemplate(char* line) const {
  if constexpr (kRoom != 0) {
    CopyBlocks<kRoom / kBlock>(line, template_.get());
  } else {
    std::memcpy(line, template_.get(), templateRoom_);
  }
}

template <std::size_t kRoom, QsoLineMaker::SlotCounts kCounts>
std::size_t QsoLineMaker::LayUsualFast(char* line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange) {
  // Column after column, each written (with its facts) as soon as it is known to be usual, so
  // that few values are held at once.
  if (record.AnyMalformed()) return 0;
  CopyTemplate<kRoom>(line);

  const AdifField* const freqField = record.Known(KnownField::Freq);
  const AdifField* const bandField = record.Known(KnownField::Band);
  if (freqField == nullptr || bandField == nullptr) return 0;
  const std::string_view freq = freqField->value();
  const std::uint64_t digits = UsualMhzDigits(freq);
  if (digits == 0) return 0;
  const std::size_t inBand = BandOfUsualHz(bytes::EightDigitsValue(digits));
  UsualBand band{inBand, false, false, true, {}};
  if (inBand == kNoBand || !IsBandNamed(inBand, Trim(bandField->value()))) {
    band = OtherUsualBand(inBand, bandField->value());
    if (!band.usual) return 0;
  }
  // The kilohertz are the first five of the eight digits, the megahertz' "0" a blank; the three
  // bytes after them the blanks before the mode (written next) and its first two places.
  const std::uint64_t khz = freq[1] == '.' || freq[1] == ',' ? (digits & ~std::uint64_t{0xFF}) | ' ' : digits;
  bytes::Store8((khz & 0xFF'FFFF'FFFF) | 0x2020'2000'0000'0000, line + kFrequencyAt);
  if (band.followsBand) std::memcpy(line + kFrequencyAt, band.column.data(), bands::kFrequencyWidth);
  facts.freq = freq;
  facts.freqInBand = inBand != kNoBand;
  facts.freqFollowsBand = band.followsBand;
  facts.freqInOtherBand = band.inOtherBand;
  facts.band = band.band != kNoBand ? std::optional<std::size_t>(band.band) : std::nullopt;

  const AdifField* const modeField = record.Known(KnownField::Mode);
  if (modeField == nullptr) return 0;
  const std::string_view mode = MapMode(modeField->value(), options_.DigitalModeMapping);
  if (mode.size() != kModeWidth) return 0;
  std::memcpy(line + kModeAt, mode.data(), kModeWidth);
  facts.mode = mode;

  const AdifField* const dateField = record.Known(KnownField::QsoDate);
  const AdifField* const timeField = record.Known(KnownField::TimeOn);
  if (dateField == nullptr || timeField == nullptr) return 0;
  const std::string_view date = dateField->value();
  const std::string_view time = timeField->value();
  if (date.size() != kDateRead || time.size() < kTimeWidth) return 0;
  std::memcpy(line + kDateAt, date.data(), kMonthRead);
  std::memcpy(line + kDateAt + kMonthAt, date.data() + kMonthRead, 2);
  std::memcpy(line + kDateAt + kDayAt, date.data() + kDayRead, 2);
  std::memcpy(line + kTimeAt, time.data(), kTimeWidth);
  facts.date = date;
  facts.time = time;
  facts.timeFromTimeOff = false;

  // The columns after the fixed ones, each at its place when its text fits its width.
  const auto put = [line](const Slot& slot, std::string_view text) __attribute__((always_inline)) {
    if (text.size() > slot.width) return false;
    char* const at = line + slot.at + (slot.right ? slot.width - text.size() : 0);
    if constexpr (kRoom != 0) {
      bytes::CopyAtMost16(at, text.data(), text.size());
    } else {
      bytes::CopySmall(at, text.data(), text.size());
    }
    return true;
  };
  const auto most = [](std::string_view text, const Slot& slot) __attribute__((always_inline)) {
    return std::string_view(text.data(), std::min<std::size_t>(text.size(), slot.most));
  };
  for (std::size_t i = 0; i < CountOf<kCounts.reports>(reportSlots_.size()); ++i) {
    const Slot& slot = reportSlots_[i];
    if (!put(slot, most(ReportOf(record.Known(static_cast<KnownField>(slot.known)), mode), slot))) return 0;
  }
  for (std::size_t i = 0; i < CountOf<kCounts.groups>(groupSlots_.size()); ++i) {
    const Slot& slot = groupSlots_[i];
    const AdifField* const found = record.Known(static_cast<KnownField>(slot.known));
    const std::string_view text = found != nullptr ? found->value() : std::string_view{};
    // A group of the serial number's width or more, or none: PadSerial leaves it as it is.
    if ((text.size() < serialWidth_ && !text.empty()) || !put(slot, text)) return 0;
  }
  for (std::size_t i = 0; i < CountOf<kCounts.known>(knownSlots_.size()); ++i) {
    const Slot& slot = knownSlots_[i];
    const AdifField* const found = record.Known(static_cast<KnownField>(slot.known));
    if (!put(slot, found != nullptr ? most(Trim(found->value()), slot) : std::string_view{})) return 0;
  }
  const AdifField* const callField = record.Known(KnownField::Call);
  if (callField == nullptr) return 0;
  facts.call = Trim(callField->value());
  if (!put(callSlot_, facts.call)) return 0;
  for (std::size_t i = 0; i < CountOf<kCounts.others>(otherSlots_.size()); ++i) {
    const Slot& slot = otherSlots_[i];
    const LineColumn& column = plan_.columns[slot.column];
    std::string_view text;
    if (column.kind == LineColumn::Kind::Transmitter) {
      const AdifField* const found = record.Find(column.fields.front().name);
      text = found != nullptr ? Trim(found->value()) : std::string_view{};
    } else {
      RecordFault fault;  // none: a record with a malformed tag is not usual
      text = PartText(slot.column, record, mode, exchange, fault);  // fields by name: a walk of the record's fields
      if (fault) return 0;
    }
    if (!put(slot, text)) return 0;
  }
  // A call with a slashed zero, or a control character in any column: column by column. (The room
  // past the line holds blanks.)
  if (!bytes::AllPrintableAscii(line, kRoom != 0 ? kRoom : templateSize_)) return 0;

  // (No side is taken whole in a usual run: facts.whole stays false.)
  if (exchange.sent.size() < kGroupsKept || exchange.received.size() < kGroupsKept) RememberGroupsOfLine(line, exchange);
  facts.controlColumns = 0;
  return templateSize_;
}

void QsoLineMaker::RememberGroupsOfLine(const char* line, ExchangeState& exchange) {
  // As RememberGroups has it, from the columns: a column's text and its blanks, trimmed, are its
  // text trimmed.
  for (const Slot& slot : groupedSlots_) texts_[slot.column] = Trim({line + slot.at, slot.width});
  const QsoFacts none;
  RememberGroups(texts_, none, exchange);
}

std::string_view QsoLineMaker::LayGeneral(LineWriter& lines, QsoFacts& facts, const RecordText& record,
                                          ExchangeState& exchange, RecordFault& fault) {
  Gather(texts_, facts, record, exchange, fault);
  if (fault) return {};
  char* const line = lines.LineRoom(Room(texts_));
  return {line, LayOut(line, texts_, facts)};
}

void QsoLineMaker::BuildReference(std::string& line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange) {
  RecordFault fault;
  Gather(texts_, facts, record, exchange, fault);
  if (fault) ThrowFault(fault);
  line.resize(Room(texts_));
  line.resize(LayOut(line.data(), texts_, facts));
}

}  // namespace tarvelo
