#pragma once
// The Cabrillo QSO line of one ADIF record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AdifTags.h"
#include "ByteScan.h"
#include "ExchangeGroups.h"
#include "TextFile.h"
#include "WordBytes.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// The frequency column from a FREQ value: kilohertz below 100 MHz, a band text above.
std::string FrequencyFromFreq(std::string_view freq);

// The frequency column from a BAND value: an ADIF band name gives its lower edge's column.
std::string FrequencyFromBand(std::string_view band);

// MapMode for a mode of other than two or three characters (none, one, four or more).
std::string_view MapOtherMode(std::string_view mode, ModeMapping mapping);

// The Cabrillo mode for an ADIF MODE value (upper case), by the digital-mode mapping; a view of
// `mode` itself or of a constant text.
inline std::string_view MapMode(std::string_view mode, ModeMapping mapping) {
  // Most logs hold a few short modes: told by their length and characters at once.
  switch (mode.size()) {
    case 2:
      switch (bytes::Load2(mode.data())) {
        case bytes::Key2("CW"): return mode;
        case bytes::Key2("FM"): return mode;
        case bytes::Key2("AM"): return "PH";
        default: return "DG";
      }
    case 3:
      switch (bytes::ShortKey(mode.data(), 3)) {
        case bytes::ShortKeyOf("SSB"): return "PH";
        case bytes::ShortKeyOf("USB"): return "PH";
        case bytes::ShortKeyOf("LSB"): return "PH";
        case bytes::ShortKeyOf("PSK"): return mapping == ModeMapping::Distinct ? "PS" : "RY";
        default: return "DG";
      }
    default: return MapOtherMode(mode, mapping);
  }
}

// Where a column stands in a QSO line: characters [begin, end).
struct ColumnSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The columns of a QSO line, in their order.
enum class QsoColumn { Frequency, Mode, Date, Time, CallUsed, SentReport, SentExchange, Call, ReceivedReport, ReceivedExchange };
inline constexpr std::size_t kQsoColumns = 10;

// What the log check reads of a record besides its QSO line; the views point into the record text.
struct QsoFacts {
  std::string_view freq;         // the trimmed FREQ value, empty when the record has none
  bool freqInBand = false;       // FREQ as read lies in an amateur band
  bool freqFollowsBand = false;  // FREQ lies outside the record's BAND, so the column follows BAND
  bool freqInOtherBand = false;  // FREQ lies in another band than the record's BAND, and was used
  std::optional<std::size_t> band;  // the band of the frequency the column was made from (Bands.h)
  std::string_view mode;         // the Cabrillo mode written
  std::string_view date;         // QSO_DATE as read
  std::string_view time;         // TIME_ON as read, or TIME_OFF in its place
  bool timeFromTimeOff = false;  // the record has no TIME_ON
  std::string_view call;         // the call written: the trimmed CALL value, a slashed zero as "0"
  std::string callText;          // holds the call when it had to be changed
  ColumnSpan dateColumn, timeColumn, sentColumn, receivedColumn;
  // The columns (a bit each, in QsoColumn's order) in which control characters became "?".
  std::uint32_t controlColumns = 0;
  // For the log check: the words of the sent and of the received exchange column; whether the
  // call written has only A-Z, 0-9 and "/", one at least; whether the date read is eight digits and
  // the time four or six.
  std::size_t sentWords = 0, receivedWords = 0;
  bool cabrilloCall = false;
  bool digitsDateTime = false;
};

// The call used, as every line of the file has it: without blanks around it.
std::string_view CallUsedOf(const ConversionOptions& options);

// Makes the QSO lines of a run; what stays the same over the run (the call used's column, the
// layout of the exchange columns) is made once. A line is "QSO: " and the ten columns of the
// record, each followed by one blank; the exchange columns come from SentGroup and ReceivedGroup,
// with their effects on `exchange`. The time is TIME_ON's, or TIME_OFF's when the record has no
// TIME_ON. A call longer than its 13 characters is written whole.
class QsoLineMaker {
 public:
  explicit QsoLineMaker(const ConversionOptions& options);

  // Lays out the line of `record` in the room of `lines` and returns it; the caller ends it there
  // with lines.AddLine(line.size()), and may look at it until then. `facts` tells what it was made
  // of. Throws ConversionError, the first failing column deciding, having laid out nothing; and
  // FileError.
  std::string_view Lay(LineWriter& lines, QsoFacts& facts, const RecordText& record, ExchangeState& exchange) {
    if (usualRun_) {
      char* const line = lines.LineRoom(kTemplateRoom);
      if (const std::size_t size = LayUsual(line, facts, record, exchange); size != 0) return {line, size};
    }
    return LayGathered(lines, facts, record, exchange);
  }

  // The line of `record` into `line`, replacing what it held. With Steps::Plain laid out column by
  // column always: the reference that the usual line in one go and the template of the usual
  // widths are tested against.
  void Build(std::string& line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange,
             bytes::Steps steps = bytes::Steps::Wide);

 private:
  // Lay for any record: Gather, then LayOut.
  std::string_view LayGathered(LineWriter& lines, QsoFacts& facts, const RecordText& record, ExchangeState& exchange);

  // What the columns of a line are made of, found (and checked) before any is written.
  struct Columns {
    std::string_view frequency, mode, date, time, sentReport, sent, call, receivedReport, received;
  };
  // Fills `columns` (which may hold a line before) for `record`.
  void Gather(Columns& columns, QsoFacts& facts, const RecordText& record, ExchangeState& exchange);
  // The frequency column, and what facts tell of it; Other for all but the usual FREQ and BAND.
  std::string_view Frequency(QsoFacts& facts, const RecordText& record);
  [[gnu::noinline]] std::string_view OtherFrequency(QsoFacts& facts, const RecordText& record);
  // Bytes that laying out `columns` may touch.
  std::size_t Room(const Columns& columns) const;
  // Lays out the line at `line`, which has Room(columns) bytes, control characters as "?"; returns
  // its size.
  std::size_t LayOut(char* line, const Columns& columns, QsoFacts& facts, bytes::Steps steps = bytes::Steps::Wide) const;
  // The line laid out column by column, control characters as they are; noting where each column
  // begins, if asked.
  template <bool kNoteStarts>
  std::size_t LayByColumn(char* line, const Columns& columns, QsoFacts& facts,
                          std::array<std::size_t, kQsoColumns>& starts) const;

  // LayByColumn for a line whose columns all have their usual widths: the line's fixed parts copied
  // from the maker's template, the columns written into their places; 0 for any other line.
  std::size_t LayInTemplate(char* line, const Columns& columns, QsoFacts& facts) const;

  // The line of a record of the kind nearly every record is, in a run whose lines all have the
  // usual widths (usualRun_), in one go: no malformed field, the usual FREQ form, every column of
  // its usual width, printable ASCII alone. Lays it out at `line` (kTemplateRoom bytes) and gives
  // its size, with `facts` and the groups noted as Gather and LayOut would; 0 for any other record,
  // having changed nothing but bytes at `line` and some of `facts`: Gather and LayOut then make its
  // line and all its facts (the reference this is tested against).
  std::size_t LayUsual(char* line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange);
  // The band of a usual FREQ that lies in no band or in another than its BAND (`inBand`), as
  // OtherFrequency tells it; not usual when LayUsual cannot lay out its column.
  struct UsualBand {
    std::size_t band;  // kNoBand for none
    bool followsBand = false;
    bool inOtherBand = false;
    bool usual = true;
    std::string_view column;  // the BAND's, which the column follows
  };
  [[gnu::noinline]] static UsualBand OtherUsualBand(std::size_t inBand, std::string_view bandValue);

  const ConversionOptions& options_;
  GroupAlignment alignment_;
  bool usualRun_ = false;        // the groups from STX and SRX alone, aligned; a call used of 13 or fewer
  std::size_t serialWidth_ = 1;  // the fewest digits of a serial number (PadSerial)
  std::string callUsedColumn_;   // the call used, filled to 13 characters, and its blank
  // A line of blank columns of the usual widths, and the call used; copied whole with the blanks
  // after it (CopyTemplate: in six 16-byte moves, where a plain copy may take 24 small ones).
  static constexpr std::size_t kTemplateSize = 88;
  static constexpr std::size_t kTemplateRoom = 96;
  alignas(16) std::array<char, kTemplateRoom> template_{};
  void CopyTemplate(char* line) const;
  std::array<char, 8> khz_{};           // the frequency column below 100 MHz
  std::string frequencyText_;           // any other frequency column
  std::string sentScratch_, receivedScratch_;  // a group that had to be changed
  Columns columns_;                            // those of the line being made
};

// The line of `record` with a maker of its own: for a single line.
std::string BuildQsoLine(const RecordText& record, const ConversionOptions& options, ExchangeState& exchange);

}  // namespace tarvelo
