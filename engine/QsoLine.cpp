#include "QsoLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AdifTags.h"
#include "Bands.h"
#include "ByteScan.h"
#include "ConversionError.h"
#include "Text.h"
#include "WordBytes.h"

namespace tarvelo {
namespace {

struct BandText {
  std::int64_t lowMhz;
  std::int64_t highMhz;
  std::string_view column;
};

// Bands from 100 MHz up, edges included, and the column each gives.
constexpr std::array<BandText, 15> kUpperBands = {{
    {144, 148, "  144"},
    {222, 225, "  222"},
    {420, 450, "  432"},
    {902, 928, "  902"},
    {1240, 1300, " 1200"},
    {2300, 2450, " 2.3G"},
    {3300, 3500, " 3.4G"},
    {5650, 5925, " 5.7G"},
    {10000, 10500, "  10G"},
    {24000, 24250, "  24G"},
    {47000, 47200, "  47G"},
    {75500, 81000, "  75G"},
    {119980, 123000, " 122G"},
    {134000, 149000, " 134G"},
    {241000, 250000, " 241G"},
}};

// The column of the band that holds a frequency of `whole`.`fraction` MHz, if any.
std::string_view UpperBandColumn(std::string_view whole, std::string_view fraction) {
  if (whole.empty() || whole.size() > 9 || !AllDigits(whole) || !AllDigits(fraction)) return {};
  const std::int64_t mhz = std::stoll(std::string(whole));
  const bool exact = std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
  for (const BandText& band : kUpperBands) {
    if (mhz >= band.lowMhz && (mhz < band.highMhz || (mhz == band.highMhz && exact))) return band.column;
  }
  return {};
}

std::string_view DefaultReport(std::string_view mapped) {
  return (mapped == "PH" || mapped == "FM") ? "59" : "599";
}

// Where the "." or "," of a frequency stands; its size when it has none.
std::size_t PointOf(std::string_view text) {
  std::size_t point = 0;
  while (point < text.size() && text[point] != '.' && text[point] != ',') ++point;
  return point;
}

// The kilohertz digits of a frequency below 100 MHz: its megahertz and first three decimals, zeros
// where there are fewer ("14.02" as "14020"); `point` is where its "." or "," stands (at most 2).
// Returns the characters written to `khz`, at most 5.
[[gnu::noinline]] std::size_t KhzDigits(std::string_view text, std::size_t point, char* khz) {
  std::size_t size = text.copy(khz, point);
  for (std::size_t at = point + 1; at <= point + 3; ++at) {
    const char c = at < text.size() ? text[at] : '0';
    khz[size++] = c == ',' ? '.' : c;
  }
  return size;
}

// The kilohertz column (at most 5 characters) of a frequency below 100 MHz, right-aligned in 5.
[[gnu::always_inline]] inline std::string_view KhzColumn(std::string_view text, std::size_t point, std::array<char, 8>& column) {
  std::memcpy(column.data(), "        ", 8);
  char* const digits = column.data() + 2 - point;  // the megahertz, then three decimals, end at 5
  if (text.size() >= point + 4 && text[point + 1] != ',' && text[point + 2] != ',' && text[point + 3] != ',') {
    // Nearly always: three decimals or more.
    if (point > 0) digits[0] = text[0];
    if (point > 1) digits[1] = text[1];
    std::memcpy(digits + point, text.data() + point + 1, 3);
  } else {
    KhzDigits(text, point, digits);
  }
  return {column.data(), 5};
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

// Writing a line in place. Each step may write up to 16 bytes past what it puts, which later
// steps write over; the room holds them.
constexpr std::string_view kBlanks = "                ";  // 16

// Where the columns of a line stand when each has its usual width: a frequency of 5 characters,
// a date of 10, a time of 4, a call used of at most 13 and groups of at most 10 filled to 10.
namespace at {
constexpr std::size_t kFrequency = 5, kMode = 11, kDate = 14, kTime = 25, kCallUsed = 30, kSentReport = 44,
                      kSent = 48, kCall = 59, kReceivedReport = 73, kReceived = 77, kEnd = 88;
}
static_assert(at::kEnd == 88, "QsoLineMaker::kTemplateSize");

char* Put(char* at, std::string_view text) {
  bytes::CopySmall(at, text.data(), text.size());
  return at + text.size();
}

char* PutChar(char* at, char c) {
  *at = c;
  return at + 1;
}

// `text` cut or filled with blanks to `width` (at most 16) characters.
char* PutFitLeft(char* at, std::string_view text, std::size_t width) {
  std::memcpy(at, kBlanks.data(), kBlanks.size());
  bytes::CopySmall(at, text.data(), std::min(text.size(), width));
  return at + width;
}

// `text` filled with blanks to `width` (at most 16) characters; a longer text is put whole.
char* PutPadded(char* at, std::string_view text, std::size_t width) {
  return text.size() <= width ? PutFitLeft(at, text, width) : Put(at, text);
}

char* PutBlanks(char* at, std::size_t count) {
  if (count <= kBlanks.size()) {
    std::memcpy(at, kBlanks.data(), kBlanks.size());
  } else {
    std::memset(at, ' ', count);
  }
  return at + count;
}

// An exchange group laid out as its column (AlignGroup).
char* PutGroup(char* at, std::string_view group, GroupAlignment alignment) {
  const GroupPadding padding = PaddingOf(group, alignment);
  if (group.size() <= kBlanks.size() && padding.before + padding.after <= kBlanks.size()) {  // nearly always
    std::memcpy(at, kBlanks.data(), kBlanks.size());
    bytes::CopySmall(at + padding.before, group.data(), group.size());
    std::memcpy(at + padding.before + group.size(), kBlanks.data(), kBlanks.size());
    return at + padding.before + group.size() + padding.after;
  }
  return PutBlanks(Put(PutBlanks(at, padding.before), group), padding.after);
}

// YYYY-MM-DD from YYYYMMDD; a date of another length as far as it goes.
char* PutDate(char* at, std::string_view date) {
  if (date.size() == 8) {
    std::memcpy(at, date.data(), 4);
    at[4] = '-';
    std::memcpy(at + 5, date.data() + 4, 2);
    at[7] = '-';
    std::memcpy(at + 8, date.data() + 6, 2);
    return at + 10;
  }
  at = PutChar(Put(at, date.substr(0, 4)), '-');
  at = PutChar(Put(at, date.substr(std::min<std::size_t>(4, date.size()), 2)), '-');
  return Put(at, date.substr(std::min<std::size_t>(6, date.size()), 2));
}

// Writes each control character and UTF-8 C1 code of the line as "?" (they would reach a reader's
// terminal and shift the columns), noting the columns they were in and keeping the spans right.
void MaskControlCharacters(std::string& line, QsoFacts& facts, const std::array<std::size_t, kQsoColumns>& starts) {
  std::vector<std::size_t> drops;  // where a C1 code's two bytes became one character
  const auto before = line.size();
  ReplaceControlCharacters(line, [&](std::size_t at) {
    const auto c = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
    if (c >= 0) facts.controlColumns |= std::uint32_t{1} << c;
    if (static_cast<unsigned char>(line[at]) == 0xC2) drops.push_back(at);
  });
  if (line.size() == before) return;
  for (ColumnSpan* span : {&facts.dateColumn, &facts.timeColumn, &facts.sentColumn, &facts.receivedColumn}) {
    const auto shift = [&](std::size_t at) {
      return at - static_cast<std::size_t>(std::count_if(drops.begin(), drops.end(), [&](std::size_t d) { return d < at; }));
    };
    span->begin = shift(span->begin);
    span->end = shift(span->end);
  }
}

}  // namespace

std::string_view CallUsedOf(const ConversionOptions& options) { return Trim(options.CallUsed); }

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
  if (work.compare(0, 2, "14") == 0) return "  144";
  if (work.compare(0, 2, "43") == 0) return "  432";
  if (work.compare(0, 2, "12") == 0) return " 1200";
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

// FrequencyFromBand as a view: of the band's column, or of `band` itself.
std::string_view BandColumn(std::string_view band) {
  const std::optional<std::size_t> index = AdifBandIndex(band);
  return index ? std::string_view(BandColumns()[*index]) : band;
}

}  // namespace

std::string FrequencyFromBand(std::string_view band) { return std::string(BandColumn(band)); }

std::string_view MapOtherMode(std::string_view mode, ModeMapping mapping) {
  const bool distinct = mapping == ModeMapping::Distinct;
  if (mode.empty()) return "";
  if (mode == "SSTV" || mode == "DIGITALVOICE") return "PH";
  if (mode == "RTTY") return "RY";
  if (mode.find("PSK") != std::string_view::npos) return distinct ? "PS" : "RY";
  if (mode.find("HELL") != std::string_view::npos) return distinct ? "HE" : "RY";
  return "DG";
}

QsoLineMaker::QsoLineMaker(const ConversionOptions& options)
    : options_(options), alignment_(AlignmentFor(options.Contest)) {
  const std::string_view callUsed = CallUsedOf(options);
  callUsedColumn_.assign(callUsed);
  if (callUsedColumn_.size() < 13) callUsedColumn_.resize(13, ' ');
  callUsedColumn_ += ' ';
  template_.fill(' ');
  std::memcpy(template_.data(), "QSO: ", 5);
  template_[at::kDate + 4] = '-';
  template_[at::kDate + 7] = '-';
  if (callUsedColumn_.size() == at::kSentReport - at::kCallUsed) {
    std::memcpy(template_.data() + at::kCallUsed, callUsedColumn_.data(), callUsedColumn_.size());
  }
  usualRun_ = alignment_ != GroupAlignment::AsIs && callUsedColumn_.size() == at::kSentReport - at::kCallUsed &&
              options.SentGroupSource == SentSource::Default &&
              options.ReceivedGroupSource == ReceivedSource::Default && !options.StateAsSrx;
  serialWidth_ = options.SerialFormat == SerialWidth::Three ? 3 : options.SerialFormat == SerialWidth::Two ? 2 : 1;
}

[[gnu::always_inline]] inline std::string_view QsoLineMaker::Frequency(QsoFacts& facts, const RecordText& record) {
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
  return OtherFrequency(facts, record);
}

std::string_view QsoLineMaker::OtherFrequency(QsoFacts& facts, const RecordText& record) {
  facts.freq = Trim(FindTagValue(record, KnownField::Freq).value_or(std::string_view{}));
  const auto fromFreq = [&](std::string_view text) -> std::string_view {
    const std::size_t point = PointOf(text);
    if (point <= 2) return KhzColumn(text, point, khz_);
    frequencyText_ = FrequencyFromFreq(text);
    return frequencyText_;
  };
  if (facts.freq.empty()) {
    const std::string_view band = FindTagValue(record, KnownField::Band).value_or(std::string_view{});
    if (band.empty()) throw ConversionError("FREQ and BAND are both missing.");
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

[[gnu::always_inline]] inline void QsoLineMaker::Gather(Columns& columns, QsoFacts& facts, const RecordText& record,
                                                       ExchangeState& exchange) {
  columns.frequency = Frequency(facts, record);
  const std::string_view mapped = MapMode(TagValue(record, KnownField::Mode), options_.DigitalModeMapping);
  facts.mode = mapped;
  columns.mode = mapped;
  facts.date = TagValue(record, KnownField::QsoDate);
  columns.date = facts.date;
  const auto timeOn = FindTagValue(record, KnownField::TimeOn);
  facts.timeFromTimeOff = !timeOn;
  if (timeOn) {
    facts.time = *timeOn;
  } else if (const auto timeOff = FindTagValue(record, KnownField::TimeOff)) {
    facts.time = *timeOff;
  } else {
    throw ConversionError("TIME_ON is missing.");
  }
  columns.time = facts.time.substr(0, 4);
  columns.sentReport = FindTagValue(record, KnownField::RstSent).value_or(DefaultReport(mapped));
  columns.sent = SentGroup(record, options_, exchange, sentScratch_);
  facts.call = WorkedCall(CallValue(record), facts.callText);
  columns.call = facts.call;
  columns.receivedReport = FindTagValue(record, KnownField::RstRcvd).value_or(DefaultReport(mapped));
  columns.received = ReceivedGroup(record, options_, receivedScratch_);
  // Last, when no column can fail any more: a record left out leaves no group behind.
  RememberGroup(exchange.sent, columns.sent);
  RememberGroup(exchange.received, columns.received);
}

[[gnu::always_inline]] inline std::size_t QsoLineMaker::Room(const Columns& columns) const {
  // The fixed columns and blanks take less than 80; each step may write 16 past its end.
  return 80 + columns.frequency.size() + callUsedColumn_.size() + columns.sent.size() + columns.call.size() +
         columns.received.size() + kBlanks.size();
}

template <bool kNoteStarts>
std::size_t QsoLineMaker::LayByColumn(char* line, const Columns& columns, QsoFacts& facts,
                                      std::array<std::size_t, kQsoColumns>& starts) const {
  char* at = line;
  const auto column = [&](QsoColumn c) {
    if constexpr (kNoteStarts) starts[static_cast<std::size_t>(c)] = static_cast<std::size_t>(at - line);
  };
  const auto offset = [&] { return static_cast<std::size_t>(at - line); };
  std::memcpy(at, "QSO:     ", 8);
  at += 5;
  column(QsoColumn::Frequency);
  if (columns.frequency.data() == khz_.data()) {  // five characters and blanks after them
    std::memcpy(at, khz_.data(), 8);
    at += 6;
  } else {
    at = PutChar(Put(at, columns.frequency), ' ');
  }
  column(QsoColumn::Mode);
  at = PutChar(PutFitLeft(at, columns.mode, 2), ' ');
  column(QsoColumn::Date);
  facts.dateColumn.begin = offset();
  at = PutDate(at, columns.date);
  facts.dateColumn.end = offset();
  at = PutChar(at, ' ');
  column(QsoColumn::Time);
  facts.timeColumn.begin = offset();
  at = Put(at, columns.time);
  facts.timeColumn.end = offset();
  at = PutChar(at, ' ');
  column(QsoColumn::CallUsed);
  at = Put(at, callUsedColumn_);
  column(QsoColumn::SentReport);
  at = PutChar(PutFitLeft(at, columns.sentReport, 3), ' ');
  column(QsoColumn::SentExchange);
  facts.sentColumn.begin = offset();
  at = PutGroup(at, columns.sent, alignment_);
  facts.sentColumn.end = offset();
  at = PutChar(at, ' ');
  column(QsoColumn::Call);
  at = PutChar(PutPadded(at, columns.call, 13), ' ');
  column(QsoColumn::ReceivedReport);
  at = PutChar(PutFitLeft(at, columns.receivedReport, 3), ' ');
  column(QsoColumn::ReceivedExchange);
  facts.receivedColumn.begin = offset();
  at = PutGroup(at, columns.received, alignment_);
  facts.receivedColumn.end = offset();
  at = PutChar(at, ' ');
  return offset();
}

[[gnu::always_inline]] inline void QsoLineMaker::CopyTemplate(char* line) const {
  struct Sixteen {
    char bytes[16];
  };
  for (std::size_t at = 0; at < kTemplateRoom; at += sizeof(Sixteen)) {
    Sixteen block;
    std::memcpy(&block, template_.data() + at, sizeof block);
    std::memcpy(line + at, &block, sizeof block);
  }
}

std::size_t QsoLineMaker::LayInTemplate(char* line, const Columns& columns, QsoFacts& facts) const {
  if (columns.frequency.data() != khz_.data() || columns.date.size() != 8 || columns.time.size() != 4 ||
      columns.sent.size() > 10 || columns.call.size() > 13 || columns.received.size() > 10 ||
      alignment_ == GroupAlignment::AsIs || callUsedColumn_.size() != 14) {
    return 0;
  }
  CopyTemplate(line);
  std::memcpy(line + at::kFrequency, khz_.data(), 5);
  bytes::CopySmall(line + at::kMode, columns.mode.data(), std::min<std::size_t>(columns.mode.size(), 2));
  const char* const date = columns.date.data();
  std::memcpy(line + at::kDate, date, 4);
  std::memcpy(line + at::kDate + 5, date + 4, 2);
  std::memcpy(line + at::kDate + 8, date + 6, 2);
  std::memcpy(line + at::kTime, columns.time.data(), 4);
  bytes::CopySmall(line + at::kSentReport, columns.sentReport.data(), std::min<std::size_t>(columns.sentReport.size(), 3));
  const auto group = [&](std::size_t place, std::string_view text) {
    bytes::CopySmall(line + place + (alignment_ == GroupAlignment::Right ? 10 - text.size() : 0), text.data(), text.size());
  };
  group(at::kSent, columns.sent);
  bytes::CopySmall(line + at::kCall, columns.call.data(), columns.call.size());
  bytes::CopySmall(line + at::kReceivedReport, columns.receivedReport.data(),
                   std::min<std::size_t>(columns.receivedReport.size(), 3));
  group(at::kReceived, columns.received);
  facts.dateColumn = {at::kDate, at::kDate + 10};
  facts.timeColumn = {at::kTime, at::kTime + 4};
  facts.sentColumn = {at::kSent, at::kSent + 10};
  facts.receivedColumn = {at::kReceived, at::kReceived + 10};
  return at::kEnd;
}

namespace {

// YYYYMMDD.
bool IsDate(std::string_view date) { return date.size() == 8 && bytes::EightDigits(bytes::Load8(date.data())); }

// HHMM or HHMMSS.
bool IsTime(std::string_view time) {
  if (time.size() == 4) return bytes::FourDigits(bytes::Load4Low(time.data()));
  return time.size() == 6 && bytes::FourDigits(bytes::Load4Low(time.data())) &&
         bytes::FourDigits(bytes::Load4Low(time.data() + 2));
}

// Only A-Z, 0-9 and "/", one of them at least.
bool IsCabrilloCall(std::string_view call) {
  if (call.empty()) return false;
  // Calls of up to 16 characters (all real ones) are tested in one 16-byte step.
  return call.size() <= 16 ? bytes::AllCallCharacters(call) : bytes::AllCallCharactersPlain(call);
}

}  // namespace

std::size_t QsoLineMaker::LayOut(char* line, const Columns& columns, QsoFacts& facts, bytes::Steps steps) const {
  std::array<std::size_t, kQsoColumns> starts;  // where each column begins
  std::size_t size = steps == bytes::Steps::Wide ? LayInTemplate(line, columns, facts) : 0;
  if (size == 0) size = LayByColumn<false>(line, columns, facts, starts);
  facts.controlColumns = 0;
  if (!bytes::AllPrintableAscii(line, size) && bytes::AnyControlByte(line, size)) {
    LayByColumn<true>(line, columns, facts, starts);
    std::string text(line, size);
    MaskControlCharacters(text, facts, starts);
    std::memcpy(line, text.data(), text.size());
    size = text.size();
  }
  // The room holds 16 bytes from each column's start.
  const auto words = [line](ColumnSpan span) {
    const std::string_view column(line + span.begin, span.end - span.begin);
    return column.size() <= 16 ? bytes::CountWordsInRoom16(column) : bytes::CountWords(column);
  };
  facts.sentWords = words(facts.sentColumn);
  facts.receivedWords = words(facts.receivedColumn);
  facts.cabrilloCall = IsCabrilloCall(facts.call);
  facts.digitsDateTime = IsDate(facts.date) && IsTime(facts.time);
  return size;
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
  band.usual = band.column.size() == 5 && name.size() == bandValue.size();
  return band;
}

std::size_t QsoLineMaker::LayUsual(char* line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange) {
  // Column after column, each written (with its facts) as soon as it is known to be usual, so
  // that few values are held at once.
  if (record.AnyMalformed()) return 0;
  CopyTemplate(line);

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
  bytes::Store8((khz & 0xFF'FFFF'FFFF) | 0x2020'2000'0000'0000, line + at::kFrequency);
  if (band.followsBand) std::memcpy(line + at::kFrequency, band.column.data(), 5);
  facts.freq = freq;
  facts.freqInBand = inBand != kNoBand;
  facts.freqFollowsBand = band.followsBand;
  facts.freqInOtherBand = band.inOtherBand;
  facts.band = band.band != kNoBand ? std::optional<std::size_t>(band.band) : std::nullopt;

  const AdifField* const modeField = record.Known(KnownField::Mode);
  if (modeField == nullptr) return 0;
  const std::string_view mode = MapMode(modeField->value(), options_.DigitalModeMapping);
  if (mode.size() != 2) return 0;
  std::memcpy(line + at::kMode, mode.data(), 2);
  facts.mode = mode;

  const AdifField* const dateField = record.Known(KnownField::QsoDate);
  const AdifField* const timeField = record.Known(KnownField::TimeOn);
  if (dateField == nullptr || timeField == nullptr) return 0;
  const std::string_view date = dateField->value();
  const std::string_view time = timeField->value();
  if (date.size() != 8 || time.size() < 4) return 0;
  std::memcpy(line + at::kDate, date.data(), 4);
  std::memcpy(line + at::kDate + 5, date.data() + 4, 2);
  std::memcpy(line + at::kDate + 8, date.data() + 6, 2);
  std::memcpy(line + at::kTime, time.data(), 4);
  // The eight digits of the date and the first four of the time stand in "YYYY-MM-DD HHMM".
  constexpr std::uint32_t kDateTimeDigits = 0x7B6F;
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
  facts.digitsDateTime = (bytes::DigitBits16(line + at::kDate) & kDateTimeDigits) == kDateTimeDigits &&
                         (time.size() == 4 || (time.size() == 6 && digit(time[4]) && digit(time[5])));
  facts.date = date;
  facts.time = time;
  facts.timeFromTimeOff = false;
  facts.dateColumn = {at::kDate, at::kDate + 10};
  facts.timeColumn = {at::kTime, at::kTime + 4};

  const bool right = alignment_ == GroupAlignment::Right;
  const auto report = [&](KnownField field, std::size_t place) {
    const AdifField* const found = record.Known(field);
    const std::string_view text = found != nullptr ? found->value() : DefaultReport(mode);
    bytes::CopyAtMost16(line + place, text.data(), std::min<std::size_t>(text.size(), 3));
  };
  // A group of the serial number's width or more, of at most 10 characters, or none (a column of
  // blanks); false for another.
  const auto group = [&](KnownField field, std::size_t place) {
    const AdifField* const found = record.Known(field);
    if (found == nullptr) return true;
    const std::string_view text = found->value();
    if ((text.size() < serialWidth_ && !text.empty()) || text.size() > 10) return false;
    bytes::CopyAtMost16(line + place + (right ? 10 - text.size() : 0), text.data(), text.size());
    return true;
  };
  report(KnownField::RstSent, at::kSentReport);
  if (!group(KnownField::Stx, at::kSent)) return 0;

  const AdifField* const callField = record.Known(KnownField::Call);
  if (callField == nullptr) return 0;
  const std::string_view call = Trim(callField->value());
  if (call.size() > 13) return 0;
  bytes::CopyAtMost16(line + at::kCall, call.data(), call.size());
  facts.call = call;

  report(KnownField::RstRcvd, at::kReceivedReport);
  if (!group(KnownField::Srx, at::kReceived)) return 0;
  // A call with a slashed zero, or a control character in any column: column by column.
  if (!bytes::AllPrintableAscii(line, kTemplateSize)) return 0;

  if (const AdifField* const sent = record.Known(KnownField::Stx)) RememberGroup(exchange.sent, sent->value());
  if (const AdifField* const received = record.Known(KnownField::Srx)) {
    RememberGroup(exchange.received, received->value());
  }
  facts.sentColumn = {at::kSent, at::kSent + 10};
  facts.receivedColumn = {at::kReceived, at::kReceived + 10};
  facts.controlColumns = 0;
  // Where the line stands, its room holding the 16 bytes from each column's start.
  facts.sentWords = bytes::CountWordsInRoom16({line + at::kSent, 10});
  facts.receivedWords = bytes::CountWordsInRoom16({line + at::kReceived, 10});
  facts.cabrilloCall = !call.empty() && bytes::AllCallCharactersInRoom16({line + at::kCall, call.size()});
  return kTemplateSize;
}

std::string_view QsoLineMaker::LayGathered(LineWriter& lines, QsoFacts& facts, const RecordText& record,
                                           ExchangeState& exchange) {
  Gather(columns_, facts, record, exchange);
  char* const line = lines.LineRoom(Room(columns_));
  return {line, LayOut(line, columns_, facts)};
}

void QsoLineMaker::Build(std::string& line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange,
                         bytes::Steps steps) {
  if (usualRun_ && steps == bytes::Steps::Wide) {
    line.resize(kTemplateRoom);
    if (const std::size_t size = LayUsual(line.data(), facts, record, exchange); size != 0) {
      line.resize(size);
      return;
    }
  }
  Columns& columns = columns_;
  Gather(columns, facts, record, exchange);
  line.resize(Room(columns));
  line.resize(LayOut(line.data(), columns, facts, steps));
}

std::string BuildQsoLine(const RecordText& record, const ConversionOptions& options, ExchangeState& exchange) {
  std::string line;
  QsoFacts facts;
  QsoLineMaker(options).Build(line, facts, record, exchange);
  return line;
}

}  // namespace tarvelo
