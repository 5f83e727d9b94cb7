#include "QsoLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AdifTags.h"
#include "Bands.h"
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

// Copies the columns of a QSO line into `line`, whose characters serve as the buffer: a dozen
// std::string appends per record cost more than the copying itself.
class LineBuilder {
 public:
  // Writes over `line`, using all the room it already has: lines of one run are much alike.
  explicit LineBuilder(std::string& line) : line_(line) { line_.resize(std::max(line_.capacity(), kStartSize)); }

  void Put(char c) {
    Reserve(1);
    line_[size_++] = c;
  }

  void Put(std::string_view text) {
    Reserve(text.size());
    bytes::CopySmall(line_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }

  void PutBlanks(std::size_t count) {
    if (count <= kBlanks.size()) {
      // The whole run of blanks goes in; what follows writes over those past `count`.
      Reserve(kBlanks.size());
      std::memcpy(line_.data() + size_, kBlanks.data(), kBlanks.size());
    } else {
      Reserve(count);
      std::memset(line_.data() + size_, ' ', count);
    }
    size_ += count;
  }

  // An exchange group laid out as its column (AlignGroup).
  void PutGroup(std::string_view group, GroupAlignment alignment) {
    const GroupPadding padding = PaddingOf(group, alignment);
    PutBlanks(padding.before);
    Put(group);
    PutBlanks(padding.after);
  }

  // What was put in [span.begin, span.end).
  std::string_view View(ColumnSpan span) const { return std::string_view(line_).substr(span.begin, span.end - span.begin); }

  // `text` with blanks in front up to `width` characters.
  void PutRight(std::string_view text, std::size_t width) {
    if (text.size() < width) PutBlanks(width - text.size());
    Put(text);
  }

  // `text` filled with blanks to `width` characters; a longer text is put whole.
  void PutPadded(std::string_view text, std::size_t width) {
    if (text.size() <= width) {
      PutFitLeft(text, width);
    } else {
      Put(text);
    }
  }

  // `text` cut or filled with blanks to `width` (at most 16) characters.
  void PutFitLeft(std::string_view text, std::size_t width) {
    Reserve(kBlanks.size());
    std::memcpy(line_.data() + size_, kBlanks.data(), kBlanks.size());
    bytes::CopySmall(line_.data() + size_, text.data(), std::min(text.size(), width));
    size_ += width;
  }

  // The report column: the report's value, or the default when the record has none.
  void PutReport(const RecordText& record, KnownField field, std::string_view mapped) {
    PutFitLeft(FindTagValue(record, field).value_or(DefaultReport(mapped)), 3);
  }

  std::size_t Size() const { return size_; }

  // Leaves `line` holding exactly what was put.
  void Finish() { line_.resize(size_); }

 private:
  void Reserve(std::size_t more) {
    if (size_ + more > line_.size()) line_.resize(std::max(2 * line_.size(), size_ + more));
  }

  static constexpr std::size_t kStartSize = 128;
  static constexpr std::string_view kBlanks = "                ";  // 16

  std::string& line_;
  std::size_t size_ = 0;
};

// The kilohertz digits of a frequency below 100 MHz: its megahertz and first three decimals, zeros
// where there are fewer ("14.02" as "14020"); `point` is where its "." or "," stands (at most 2).
// Returns the characters written to `khz`, at most 5.
std::size_t KhzDigits(std::string_view text, std::size_t point, char* khz) {
  std::size_t size = text.copy(khz, point);
  for (std::size_t at = point + 1; at <= point + 3; ++at) {
    const char c = at < text.size() ? text[at] : '0';
    khz[size++] = c == ',' ? '.' : c;
  }
  return size;
}

// The frequency column of a FREQ value (FrequencyFromFreq), put straight into the line below 100 MHz.
void PutFrequencyFromFreq(LineBuilder& out, std::string_view freq) {
  const std::string_view text = Trim(freq);
  std::size_t point = 0;
  while (point < text.size() && text[point] != '.' && text[point] != ',') ++point;
  if (point > 2) {
    out.Put(FrequencyFromFreq(text));
    return;
  }
  std::array<char, 16> khz;  // room for CopySmall's word moves, which the compiler cannot rule out
  out.PutRight(std::string_view(khz.data(), KhzDigits(text, point, khz.data())), 5);
}

// The call with each slashed zero, UTF-8 "Ø" or "ø", as the "0" it stands for; `storage` holds
// the changed call.
std::string_view WorkedCall(std::string_view call, std::string& storage) {
  if (call.find('\xC3') == std::string_view::npos) return call;
  storage.assign(call);
  for (std::size_t at = 0; (at = storage.find('\xC3', at)) != std::string::npos; ++at) {
    if (at + 1 < storage.size() && (storage[at + 1] == '\x98' || storage[at + 1] == '\xB8')) storage.replace(at, 2, "0");
  }
  return storage;
}

// The frequency column: from FREQ, read as MHz; when the record's BAND is an ADIF band that FREQ
// does not lie in, from FREQ read as kHz or Hz where that lies in BAND, from FREQ as read where it
// lies in another band, else from BAND; from BAND when there is no FREQ.
void PutFrequency(LineBuilder& out, QsoFacts& facts, const RecordText& record) {
  facts.freq = Trim(FindTagValue(record, KnownField::Freq).value_or(std::string_view{}));
  facts.freqFollowsBand = false;
  facts.freqInOtherBand = false;
  if (facts.freq.empty()) {
    const std::string_view band = FindTagValue(record, KnownField::Band).value_or(std::string_view{});
    if (band.empty()) throw ConversionError("FREQ and BAND are both missing.");
    facts.freqInBand = false;
    facts.band = AdifBandIndex(Trim(band));
    out.Put(FrequencyFromBand(band));
    return;
  }
  const std::optional<Hertz> f = ParseMhz(facts.freq);
  const std::optional<std::size_t> asRead = f ? BandOf(*f) : std::nullopt;
  facts.freqInBand = asRead.has_value();
  facts.band = asRead;
  const std::optional<std::string_view> bandValue = WellFormedValue(record, KnownField::Band);
  // Nearly always FREQ lies in the record's BAND, which one comparison tells.
  if (!bandValue || (asRead && IsBandNamed(*asRead, Trim(*bandValue)))) {
    PutFrequencyFromFreq(out, facts.freq);
    return;
  }
  const std::optional<std::size_t> band = AdifBandIndex(Trim(*bandValue));
  if (!band) {
    PutFrequencyFromFreq(out, facts.freq);
    return;
  }
  for (const std::int64_t divisor : {1'000, 1'000'000}) {
    if (!f) break;
    const Hertz scaled = DividedBy(*f, divisor);
    if (BandOf(scaled) == band) {
      facts.freqFollowsBand = true;
      facts.band = band;
      out.Put(FrequencyFromFreq(MhzText(scaled)));
      return;
    }
  }
  if (asRead) {
    facts.freqInOtherBand = true;
    PutFrequencyFromFreq(out, facts.freq);
    return;
  }
  facts.freqFollowsBand = true;
  facts.band = band;
  out.Put(FrequencyFromBand(*bandValue));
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
  std::size_t point = 0;
  while (point < text.size() && text[point] != '.' && text[point] != ',') ++point;
  if (point <= 2) {
    std::array<char, 5> khz;
    return FitRight(std::string_view(khz.data(), KhzDigits(text, point, khz.data())), khz.size());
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

std::string FrequencyFromBand(std::string_view band) {
  const std::optional<std::size_t> index = AdifBandIndex(band);
  return index ? FrequencyFromFreq(MhzText(LowerEdgeOf(*index))) : std::string(band);
}

std::string_view MapMode(std::string_view mode, ModeMapping mapping) {
  const bool distinct = mapping == ModeMapping::Distinct;
  if (mode == "SSB" || mode == "SSTV") return "PH";
  if (mode == "RTTY") return "RY";
  if (mode.find("PSK") != std::string_view::npos) return distinct ? "PS" : "RY";
  if (mode.find("HELL") != std::string_view::npos) return distinct ? "HE" : "RY";
  if (mode.find("FT8") != std::string_view::npos) return "DG";
  if (mode == "CW" || mode == "FM") return mode;
  if (mode == "USB" || mode == "LSB" || mode == "AM" || mode == "DIGITALVOICE") return "PH";
  if (mode.empty()) return "";
  return "DG";
}

std::string BuildQsoLine(const RecordText& record, const ConversionOptions& options, ExchangeState& exchange) {
  std::string line;
  QsoFacts facts;
  BuildQsoLine(line, facts, record, options, exchange);
  return line;
}

void BuildQsoLine(std::string& line, QsoFacts& facts, const RecordText& record, const ConversionOptions& options,
                  ExchangeState& exchange) {
  LineBuilder out(line);
  out.Put("QSO: ");
  std::array<std::size_t, kQsoColumns> starts{};  // where each column begins
  const auto column = [&](QsoColumn c) { starts[static_cast<std::size_t>(c)] = out.Size(); };
  column(QsoColumn::Frequency);

  PutFrequency(out, facts, record);
  out.Put(' ');

  const std::string_view mapped = MapMode(TagValue(record, KnownField::Mode), options.DigitalModeMapping);
  facts.mode = mapped;
  column(QsoColumn::Mode);
  out.PutFitLeft(mapped, 2);
  out.Put(' ');

  facts.date = TagValue(record, KnownField::QsoDate);
  column(QsoColumn::Date);
  facts.dateColumn.begin = out.Size();
  out.Put(facts.date.substr(0, 4));
  out.Put('-');
  out.Put(facts.date.substr(std::min<std::size_t>(4, facts.date.size()), 2));
  out.Put('-');
  out.Put(facts.date.substr(std::min<std::size_t>(6, facts.date.size()), 2));
  facts.dateColumn.end = out.Size();
  out.Put(' ');

  const auto timeOn = FindTagValue(record, KnownField::TimeOn);
  facts.timeFromTimeOff = !timeOn;
  if (timeOn) {
    facts.time = *timeOn;
  } else if (const auto timeOff = FindTagValue(record, KnownField::TimeOff)) {
    facts.time = *timeOff;
  } else {
    throw ConversionError("TIME_ON is missing.");
  }
  column(QsoColumn::Time);
  facts.timeColumn.begin = out.Size();
  out.Put(facts.time.substr(0, 4));
  facts.timeColumn.end = out.Size();
  out.Put(' ');

  column(QsoColumn::CallUsed);
  out.PutPadded(CallUsedOf(options), 13);
  out.Put(' ');
  column(QsoColumn::SentReport);
  out.PutReport(record, KnownField::RstSent, mapped);
  out.Put(' ');
  column(QsoColumn::SentExchange);
  facts.sentColumn.begin = out.Size();
  std::string scratch;  // a group that had to be changed
  const GroupAlignment alignment = AlignmentFor(options.Contest);
  out.PutGroup(SentGroup(record, options, exchange, scratch), alignment);
  facts.sentColumn.end = out.Size();
  RememberGroup(exchange.sent, out.View(facts.sentColumn));
  out.Put(' ');
  facts.call = WorkedCall(CallValue(record), facts.callText);
  column(QsoColumn::Call);
  out.PutPadded(facts.call, 13);
  out.Put(' ');
  column(QsoColumn::ReceivedReport);
  out.PutReport(record, KnownField::RstRcvd, mapped);
  out.Put(' ');
  column(QsoColumn::ReceivedExchange);
  facts.receivedColumn.begin = out.Size();
  out.PutGroup(ReceivedGroup(record, options, scratch), alignment);
  facts.receivedColumn.end = out.Size();
  RememberGroup(exchange.received, out.View(facts.receivedColumn));
  out.Put(' ');
  out.Finish();
  facts.controlColumns = 0;
  if (MayHoldControlCharacters(line)) MaskControlCharacters(line, facts, starts);
}

}  // namespace tarvelo
