#pragma once
// The Cabrillo QSO line of one ADIF record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "adif/AdifTags.h"
#include "bytes/ByteScan.h"
#include "cabrillo/ExchangeGroups.h"
#include "cabrillo/Modes.h"
#include "tarvelo/Layout.h"
#include "files/TextFile.h"
#include "bytes/WordBytes.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// The frequency column from a FREQ value: kilohertz below 100 MHz, a band text above.
std::string FrequencyFromFreq(std::string_view freq);

// The frequency column from a BAND value: an ADIF band name gives its lower edge's column; a view
// of a column made once, or of `band` itself for another name.
std::string_view BandColumn(std::string_view band);

// Where a column stands in a QSO line: characters [begin, end).
struct ColumnSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const ColumnSpan&) const = default;
};

// The most columns of a QSO line: the five fixed ones, the parts of both sides, the worked call and
// the transmitter.
inline constexpr std::size_t kFixedColumns = 5;
inline constexpr std::size_t kMostColumns = kFixedColumns + 2 * kMostParts + 2;

// One column of a run's QSO lines: how its text is found and laid out.
struct LineColumn {
  enum class Kind : std::uint8_t { Frequency, Mode, Date, Time, CallUsed, Part, Call, Transmitter };
  Kind kind = Kind::Part;
  Side side = Side::Sent;    // of a part
  PartKind source = PartKind::Text;  // of a part
  std::size_t width = 0;     // filled with blanks to this many characters (a longer text whole); 0: as it is
  PartAlign align = PartAlign::Left;
  // At most this many characters of the text are written (of an exchange part: of its group from an
  // ADIF field); 0: all of them.
  std::size_t cut = 0;
  // Fields: the fields tried in turn, each as a known field or else by its name.
  struct Field {
    std::string name;
    std::optional<KnownField> known;
  };
  std::vector<Field> fields;
  std::string text;          // Text: the fixed text
  std::string label;         // a part's label
  std::string name;          // what warnings call it: "sent report", "call"
  std::size_t part = 0;      // a part's place in its side
  bool grouped = false;      // a part whose text goes into its side's group (all but reports)
};

// The columns of a run's QSO lines, from the contest's layout and the parts the user gave.
struct LinePlan {
  std::vector<LineColumn> columns;  // the five fixed ones first, then the parts, the call, the transmitter
  std::string wholeField[2];        // by Side: the field that holds a whole side; empty: none
  bool transmitterWanted = false;   // the layout has the column and the entry is of one or two transmitters
  // The layout's parts of a side; the transmitter column is there when a field for it is named.
  std::size_t PartsOf(Side side) const { return parts_[static_cast<std::size_t>(side)]; }
  std::size_t FirstPartOf(Side side) const { return side == Side::Sent ? kFixedColumns : CallColumn() + 1; }
  std::size_t CallColumn() const { return kFixedColumns + PartsOf(Side::Sent); }
  std::size_t parts_[2] = {0, 0};
  // Each received part and the sent part of its label (columns of the plan), both of which go into
  // their sides' groups: the log check compares their words.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  std::vector<std::size_t> grouped;  // the parts whose text goes into their side's group, by column
};

// The plan of `options`' QSO lines: its contest's layout with the parts the user gave in place.
LinePlan PlanOf(const ConversionOptions& options);

// What only the making of a QSO line knows of it, for the log check (which reads the rest off the
// line's columns); the views point into the record text.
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
  // The columns (a bit each, in the plan's order) in which control characters became "?".
  std::uint32_t controlColumns = 0;
  bool whole[2] = {false, false};  // by Side: the side was taken whole

  // Every fact, so that two makings of a line can be compared.
  bool operator==(const QsoFacts&) const = default;
};

// The places in the plan of the fixed columns the log check reads, and the most characters they
// hold: YYYY-MM-DD and HHMM.
inline constexpr std::size_t kDateColumn = 2, kTimeColumn = 3;
inline constexpr std::size_t kDateWidth = 10, kTimeWidth = 4;
// The bytes that a QSO line's room holds from each column's start, for the steps of 16 bytes that
// read a column whole.
inline constexpr std::size_t kColumnRoom = 16;

// A QSO line as made: its text, and where each column of the plan stands in it (of a side taken
// whole, its text at its first part and the other parts empty). Its room holds kColumnRoom bytes
// from each column's start.
struct QsoLine {
  std::string_view text;
  const ColumnSpan* columns;  // by column of the plan
  std::string_view Column(std::size_t column) const {
    return {text.data() + columns[column].begin, columns[column].end - columns[column].begin};
  }
};

// Makes the QSO lines of a run by its plan; what stays the same over the run (the call used, the
// fixed texts, where each column stands when it has its usual width) is made once. A line is "QSO: "
// and the plan's columns, each followed by one blank: the five fixed ones (frequency, mode, date,
// time, call used), the sent parts, the worked call, the received parts and the transmitter. The
// time is TIME_ON's, or TIME_OFF's when the record has no TIME_ON.
class QsoLineMaker {
 public:
  explicit QsoLineMaker(const ConversionOptions& options);

  // How many slots of each kind LayUsualFast lays out (see the slots below), where the compiler is to
  // know it and unroll their loops; kAnyCount: as many as the maker has.
  static constexpr std::size_t kAnyCount = ~std::size_t{0};
  struct SlotCounts {
    std::size_t reports = kAnyCount, groups = kAnyCount, known = kAnyCount, others = kAnyCount;
    bool operator==(const SlotCounts&) const = default;
  };

  const LinePlan& Plan() const { return plan_; }
  // Whether a record's line advances the sent serial number.
  bool Counts() const { return counts_; }

  // Lays out the QSO line of `record` in the room of `lines` and returns it; the caller ends it there
  // with lines.AddLine(line.size()), and may look at it until then; Columns() tells where its
  // columns stand. `facts` tells what it was made of. A record that cannot become a line gives an
  // empty one, having laid out nothing, with `fault` telling why (the first failing column
  // deciding). Throws SerialNumberError and FileError.
  std::string_view BuildQsoLine(LineWriter& lines, QsoFacts& facts, const RecordText& record, ExchangeState& exchange,
                                RecordFault& fault) {
    if (record.Size() == 0) {  // a log of nothing but "<EOR>" costs no more than a good one
      fault = emptyFault_;
      return {};
    }
    if (usualRun_) {
      char* const line = lines.LineRoom(templateRoom_);
      if (const std::size_t size = (this->*layUsualFast_)(line, facts, record, exchange); size != 0) {
        if (!usualColumnsIn_) TakeUsualColumns();
        return {line, size};
      }
    }
    return LayGeneral(lines, facts, record, exchange, fault);
  }

  // The line of `record` into `line`, replacing what it held, laid out column by column always
  // (Gather and LayOut): the reference that BuildQsoLine's line in one go is tested against. Throws
  // ConversionError with the fault's text for a record that cannot become a line.
  void BuildReference(std::string& line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange);

  // Where each column of the plan stands in the line last made (of a side taken whole: its text at
  // its first part, the other parts empty); the same view as long as the maker lives.
  std::span<const ColumnSpan> Columns() const { return {columns_.data(), plan_.columns.size()}; }

 private:
  // BuildQsoLine for any record: Gather, then LayOut.
  std::string_view LayGeneral(LineWriter& lines, QsoFacts& facts, const RecordText& record, ExchangeState& exchange,
                              RecordFault& fault);

  // The texts of the columns, found (and checked) before any is written: by column, in the plan's
  // order; for a side taken whole, its text at its first part and the other parts empty.
  using Texts = std::array<std::string_view, kMostColumns>;
  // Fills `texts` for `record`; remembers the groups last, when nothing can fail any more. Stops at
  // the first column that fails, noting why in `fault`.
  void Gather(Texts& texts, QsoFacts& facts, const RecordText& record, ExchangeState& exchange, RecordFault& fault);
  // The text of the part at `column` of the plan.
  std::string_view PartText(std::size_t column, const RecordText& record, std::string_view mode, ExchangeState& exchange,
                            RecordFault& fault);
  // The frequency column, and what facts tell of it; Other for all but the usual FREQ and BAND.
  std::string_view Frequency(QsoFacts& facts, const RecordText& record, RecordFault& fault);
  [[gnu::noinline]] std::string_view OtherFrequency(QsoFacts& facts, const RecordText& record, RecordFault& fault);
  // Remembers the group of each side: its grouped parts' texts, trimmed, one blank between them.
  void RememberGroups(const Texts& texts, const QsoFacts& facts, ExchangeState& exchange);
  // Bytes that laying out `texts` may touch.
  std::size_t Room(const Texts& texts) const;
  // Lays out the line at `line`, which has Room(texts) bytes, control characters as "?", noting
  // where its columns stand in columns_; returns its size.
  std::size_t LayOut(char* line, const Texts& texts, QsoFacts& facts);

  // The line of a record of the kind nearly every record is, in a run whose every column has a width
  // (usualRun_), in one go: no malformed field, the usual FREQ form, every text no wider than its
  // column, printable ASCII alone. Lays it out at `line` (templateRoom_ bytes) from the template,
  // each column at the place the plan gives it, and gives its size, with `facts` and the groups noted
  // as Gather and LayOut would; 0 for any other record, having changed nothing but bytes at `line`
  // and some of `facts`: Gather and LayOut then make its line and all its facts (the reference this
  // is tested against).
  // LayUsualFast for a room of kRoom bytes (and columns of at most 16 characters), or of any (kRoom
  // 0), with the slots that kCounts tells.
  template <std::size_t kRoom, SlotCounts kCounts>
  std::size_t LayUsualFast(char* line, QsoFacts& facts, const RecordText& record, ExchangeState& exchange);
  using LayUsualFastOfRoom = std::size_t (QsoLineMaker::*)(char*, QsoFacts&, const RecordText&, ExchangeState&);
  LayUsualFastOfRoom layUsualFast_ = nullptr;
  // The band of a usual FREQ that lies in no band or in another than its BAND (`inBand`), as
  // OtherFrequency tells it; not usual when LayUsualFast cannot lay out its column.
  struct UsualBand {
    std::size_t band;  // kNoBand for none
    bool followsBand = false;
    bool inOtherBand = false;
    bool usual = true;
    std::string_view column;  // the BAND's, which the column follows
  };
  [[gnu::noinline]] static UsualBand OtherUsualBand(std::size_t inBand, std::string_view bandValue);

  // A column after the fixed ones as LayUsualFast writes it: where it stands in the template, how
  // wide it is, the most characters of its text (kAllOfText: all), the known field it comes from.
  static constexpr std::uint8_t kAllOfText = 0xFF;
  struct Slot {
    std::uint16_t at;
    std::uint8_t width;
    std::uint8_t most;
    std::uint8_t known;
    std::uint8_t column;  // in the plan
    bool right;
  };
  // The slots by how their text is found: reports, values of a known field (trimmed), exchange
  // groups of STX or SRX (as they are, of the serial number's width), the others (by name).
  std::vector<Slot> reportSlots_, knownSlots_, groupSlots_, otherSlots_;
  Slot callSlot_{};
  std::vector<Slot> groupedSlots_;  // the columns whose texts make the sides' groups
  // Where each column stands in a line that LayUsualFast laid out; copied to columns_ when a line
  // laid out column by column has changed them.
  std::array<ColumnSpan, kMostColumns> usualColumns_{};
  bool usualColumnsIn_ = false;
  // Copies usualColumns_ into columns_; out of line, as most runs do it once.
  [[gnu::noinline]] void TakeUsualColumns() {
    columns_ = usualColumns_;
    usualColumnsIn_ = true;
  }
  // Remembers the groups of the line that LayUsualFast laid out, from their columns.
  void RememberGroupsOfLine(const char* line, ExchangeState& exchange);

  const ConversionOptions& options_;
  LinePlan plan_;
  bool counts_ = false;
  bool usualRun_ = false;        // every column has a width, no side may be taken whole
  RecordFault emptyFault_;       // of a record without fields, as Gather finds it
  std::size_t serialWidth_ = 1;  // the fewest digits of a serial number (PadSerial)
  std::string callUsedColumn_;   // the call used, as every line has it
  // The line with every column blank but the fixed texts and the call used, where each column stands
  // when its text fits its width; copied whole in 16-byte blocks.
  std::size_t templateSize_ = 0;
  std::size_t templateRoom_ = 0;  // a multiple of 16, with 16 bytes past each column's start
  std::unique_ptr<char[]> template_;
  template <std::size_t kRoom>
  void CopyTemplate(char* line) const;
  std::array<char, 8> khz_{};           // the frequency column below 100 MHz
  std::string frequencyText_;           // any other frequency column
  std::array<char, kDateWidth> dateText_{};  // the date column
  std::array<std::string, kMostColumns> scratch_;  // a column's text that had to be made
  std::string group_;                   // a side's group being made
  Texts texts_;                         // those of the line being made
  std::array<ColumnSpan, kMostColumns> columns_{};  // of the line last made
};

}  // namespace tarvelo
