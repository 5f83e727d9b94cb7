#pragma once
// What a contest sponsor's log checker would reject, noticed while the run writes the QSO lines:
// counts, the first line of each finding and a few fields, never a list of QSOs.

#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adif/AdifTags.h"
#include "bytes/WordBytes.h"
#include "cabrillo/QsoLine.h"
#include "check/SeenKeys.h"
#include "check/WarningTable.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// The date column followed by the time column of a QSO line, compared as text. The columns never
// hold more than kDateWidth and kTimeWidth characters (10 and 4), nor a byte 0.
class QsoTime {
 public:
  QsoTime() = default;
  QsoTime(std::string_view date, std::string_view time) {
    static_assert(kDateWidth == 10 && kTimeWidth == 4, "the time is read as 8, 2 and 4 bytes");
    if (date.size() == kDateWidth && time.size() == kTimeWidth) {  // nearly always
      high_ = __builtin_bswap64(bytes::Load8(date.data()));
      low_ = __builtin_bswap64(bytes::Load2Low(date.data() + 8) | std::uint64_t{bytes::Load4Low(time.data())} << 16);
    } else {
      *this = Other(date, time);  // by value, in registers: the usual time never goes through memory
    }
  }
  bool operator<(const QsoTime& other) const {
    return high_ < other.high_ || (high_ == other.high_ && low_ < other.low_);
  }
  // The time as two numbers, for a key made of it.
  std::uint64_t High() const { return high_; }
  std::uint64_t Low() const { return low_; }

 private:
  // The time of columns of other widths.
  static QsoTime Other(std::string_view date, std::string_view time);
  // The text's 16 characters, 0s after it, as two numbers whose order is the text's: the first
  // character in the top byte.
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

class LogCheck {
 public:
  // Checks the QSOs, laid out by `plan`, against the options' categories; warns when the QSOs span
  // more than four days unless a contest period was set. `columns` tells where the columns of each
  // line noted stand; both must outlive the check.
  LogCheck(const ConversionOptions& options, const LinePlan& plan, std::span<const ColumnSpan> columns);

  // Notes the QSO line `line`, made of `facts`, from `record`, which begins on source line
  // `sourceLine`; its columns stand where the check's `columns` tells. What they hold is read off
  // them.
  void NoteQso(std::string_view line, const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine);
  // Notes a record that could not become a QSO line, for `fault`, beginning on `sourceLine`.
  void NoteLeftOut(std::int64_t sourceLine, const RecordFault& fault) {
    if (found_.leftOutNamed.size() < kLeftOutNamed) NameLeftOut(sourceLine, fault);
    ++found_.leftOut;
  }
  // Notes text after the last "<EOR>" that no QSO line came from, beginning on `sourceLine`.
  void NoteTextWithoutEor(std::int64_t sourceLine);
  // Notes that byte 26 on `sourceLine` stopped the reading while the file goes on after it.
  void NoteTextAfterEndMark(std::int64_t sourceLine);

  std::int64_t QsoCount() const { return found_.qsos; }

  // One warning for each finding, in WarningKind's order; none for a clean log.
  std::vector<Warning> Warnings() const;

 private:
  // Clears the bits of `part`'s hint fields that `record` holds no value in.
  static void NoteHint(PartFinding& part, const RecordText& record);
  // Whether no part of a line whose sides were not taken whole is blank and the parts of each label
  // have as many words on both sides, as nearly always: then NoteParts would note nothing. For
  // kParts parts and kPairs pairs, where the compiler is to unroll the loops; 0: as many as the
  // plan has.
  template <std::size_t kParts, std::size_t kPairs>
  bool PartsUsual(const QsoLine& line) const;
  // NoteQso's findings of the parts' words: out of line, as most QSOs have none.
  void NoteParts(const QsoLine& line, const QsoFacts& facts, const RecordText& record, std::int64_t sourceLine);

  const LinePlan& plan_;
  const ColumnSpan* columns_;  // of the line noted, by column of the plan
  LogFindings found_;
  // Where the columns of found_.parts stand (in `columns`), and the plan's pairs as places among
  // them: what NoteQso counts and compares the words of.
  std::array<const ColumnSpan*, kMostColumns> partColumns_{};
  std::size_t partCount_ = 0;
  std::array<std::pair<std::uint8_t, std::uint8_t>, kMostColumns> pairPlaces_{};
  std::size_t pairCount_ = 0;
  std::size_t callColumn_;             // in the plan
  std::size_t transmitterColumn_ = 0;  // in the plan; 0: the line has none
  static constexpr std::size_t kLeftOutNamed = 5;  // the records left out that a warning names
  // Keeps a record left out for the warning to name, its reason made only then.
  void NameLeftOut(std::int64_t sourceLine, const RecordFault& fault);
  AllowedModes allowedModes_;  // by CATEGORY-MODE
  std::uint64_t categoryBands_ = 0;  // a bit per band of the band list allowed; 0: any
  SeenKeys qsoKeys_;  // of the QSOs so far: a hash of their call, band, mode, date and time
  // Notes the span of the QSO dates. The day number of the date last looked at is kept, as most
  // QSOs share their date with the one before.
  void NoteDate(std::string_view date) {
    if (found_.anyDay && date.size() == previousDate_.size() &&
        bytes::Load8(date.data()) == bytes::Load8(previousDate_.data())) {
      return;
    }
    NoteOtherDate(date);
  }
  // NoteDate for a date other than the one before.
  void NoteOtherDate(std::string_view date);
  bool checkSpan_;  // no contest period was set
  std::array<char, 8> previousDate_{};
  std::optional<std::int64_t> previousDay_;
  QsoTime previousTime_;
};

}  // namespace tarvelo
