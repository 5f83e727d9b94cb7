#pragma once
// Reading an ADIF source: its header, then its records one at a time, each walked into its fields
// with the source line it begins on. The source is read once, in large pieces; a record is walked
// where it lies in the buffer, never copied.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adif/AdifTags.h"
#include "adif/AdifWalk.h"
#include "adif/LineEnds.h"
#include "adif/ValueIndex.h"
#include "run/ConversionError.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

namespace tarvelo {

// The most bytes one record may take in the source, line ends not counted; while its end is still
// to be read, its line ends count too, a run of empty lines as two bytes.
inline constexpr std::size_t kMaxRecordSize = std::size_t{4} << 20;

// A record longer than kMaxRecordSize: "The record is longer than 4 MiB (no <EOR>?).", with the
// source line where the record begins and its first characters.
class RecordTooLong : public ConversionError {
 public:
  RecordTooLong(std::int64_t line, std::string start);
  std::int64_t line;
  std::string start;  // the record's first 301 characters: enough to tell that it was cut
};

// Reads the text of a source in capitals, up to its end or to byte 26. A line ends at CR LF, at CR
// alone or at LF alone. Line ends are no part of the text: a record spread over several lines is
// one text, and a tag broken across two lines is whole in it (lengths do not count line ends).
class AdifReader {
 public:
  // Bytes read from the source at a time (fewer for a smaller source); with the writer's buffer it
  // stays within a 1 MiB second-level cache, where the records are still found when they are worked on.
  static constexpr std::size_t kReadSize = std::size_t{256} << 10;

  // Reads `source`, telling `progress` (when set) after each piece read; `readSize` other than
  // kReadSize is for tests, which make records cross the buffer's edge.
  explicit AdifReader(ByteSource& source, const Progress* progress = nullptr, bytes::Steps steps = bytes::Steps::Wide,
                      std::size_t readSize = kReadSize);
  AdifReader(const AdifReader&) = delete;
  AdifReader& operator=(const AdifReader&) = delete;

  // Reads past the header. A source whose first character (after a byte order mark, blanks and
  // line ends) is "<" has a header only when "<EOH>" comes before the first "<EOR>"; any other
  // needs "<EOH>". False when it is not there. Throws FileError.
  bool SkipHeader();

  // The next record that ends in "<EOR>" into `record`, valid until the next call, with the line
  // of its first "<"; false when none remains. Throws RecordTooLong and FileError.
  bool NextRecord(RecordText& record, std::int64_t& line) {
    if (size_ - pos_ >= kEndTagSize && walk::IsRecordEnd(buffer_.get() + pos_)) {
      // A record without fields, as "<EOR><EOR>" has: no walk to begin.
      record.Clear();
      line = LineAt(pos_);
      record.SetText(std::string_view(buffer_.get() + pos_, kEndTagSize));
      pos_ += kEndTagSize;
      return true;
    }
    return NextWalkedRecord(record, line);
  }

  // After the last record: the line of the first character other than blank, tab or line end
  // that follows it; 0 when there is none.
  std::int64_t TextWithoutEorLine();

  // After the last record: the line of byte 26 when it ended the reading while a byte other than
  // blank, tab, CR, LF or 26 follows it; 0 otherwise. Reads on to the source's end for that. Throws FileError.
  std::int64_t TextAfterEndMarkLine();

 private:
  // NextRecord for a record that has to be walked.
  bool NextWalkedRecord(RecordText& record, std::int64_t& line);
  // Keeps the bytes from pos_ on, moved to the buffer's start, and reads more after them; false
  // when nothing more can come. Throws FileError.
  bool Refill();
  // Leaves out the line ends of the `size` bytes just read at size_ and turns a..z into capitals,
  // noting where lines end, and what follows an end mark; whether there was one.
  bool Squeeze(std::size_t size);
  // Whether a line ended between the bytes from `from` to `to`, which are in the buffer.
  bool BrokenByLineEnd(std::size_t from, std::size_t to) const;
  // The line that byte `at` stands on; `at` never goes back between calls.
  std::int64_t LineAt(std::size_t at) {
    line_ += lineEnds_.TakeUpTo(at);
    return line_;
  }
  std::size_t NextOpen(std::size_t at) const;
  // Walks from `at`, expecting the tags of `patterns` (the records before, or the header's own).
  WalkStop Walk(std::size_t& at, const WalkLimits& limits, RecordText& record, TagPatterns& patterns);
  WalkLimits LimitsFromHere(bool eorEnds, bool eohEnds);
  // The error for the text from pos_ on, too long to be a record.
  RecordTooLong TooLong();
  // Whether the text from pos_ on, which waits for more to be read, is more than a record may be.
  bool PastRecordLimit();

  ByteSource& source_;
  const Progress* progress_;
  bytes::Steps steps_;
  std::size_t readSize_;
  std::uint64_t bytesRead_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;   // bytes the buffer takes, padding not counted
  std::size_t size_ = 0;       // the text in it: bytes read, line ends left out, up to byte 26
  bool final_ = false;         // no text follows
  bool endMark_ = false;       // byte 26 ended the text
  bool textAfterMark_ = false; // a byte found after it that is more than blanks and line ends
  std::size_t pos_ = 0;        // where reading goes on
  std::optional<bool> startsWithTag_;  // the text's first character is "<" (SkipHeader)
  bool afterCr_ = false;       // the last read ended in a CR: an LF first in the next belongs to it
  // Where a line end was left out: the bytes from there on stand on the next line. Those taken are
  // counted in line_, the line of the places before the next.
  LineEnds lineEnds_;
  std::int64_t line_ = 1;
  // The places of line ends that one squeeze notes, and the room it writes past them before it stops.
  static constexpr std::size_t kEndsNoted = 1024;
  std::array<std::uint32_t, kEndsNoted + 32> noted_;
  TagPatterns patterns_;
  ValueIndex index_;  // of the buffer's text, what it counted kept as the text moves
};

}  // namespace tarvelo
