#pragma once
// Splitting the ADIF data into header and records as the lines arrive in pieces.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AdifTags.h"
#include "ConversionError.h"
#include "WordBytes.h"

namespace tarvelo {

// Finds a marker, letters compared without regard to case, in one line that arrives in pieces.
class MarkerScanner {
 public:
  // `lowerMarker` is given in lower case.
  explicit MarkerScanner(std::string_view lowerMarker) : marker_(lowerMarker) {}

  // Forgets the pieces seen so far: a new line begins.
  void StartLine() { tail_.clear(); }

  // Offset in `piece` just past the marker's first occurrence in the line, counting a marker
  // that began in earlier pieces; npos when the line holds none so far.
  std::size_t Scan(std::string_view piece);

 private:
  std::string_view marker_;
  std::string tail_;  // the line's last characters, fewer than the marker has
};

// The most characters one record text may hold, line breaks not counted.
inline constexpr std::size_t kMaxRecordSize = std::size_t{4} << 20;

// A record text longer than kMaxRecordSize: "The record is longer than 4 MiB (no <EOR>?).", with
// the source line where the record begins and its first characters.
class RecordTooLong : public ConversionError {
 public:
  RecordTooLong(std::int64_t line, std::string start);
  std::int64_t line;
  std::string start;  // the record's first 301 characters, enough to tell that it was cut
};

// Gathers the record text, in capitals, and hands out each record as its "<EOR>" arrives, with
// the source line it begins on: the line of its first "<".
class RecordSplitter {
 public:
  // Appends `text`, which is in capitals and comes from source line `line`, and calls
  // `onRecord(const RecordText&, std::int64_t line)` for every record it completes; a record runs
  // up to and including its "<EOR>", and what follows begins the next. Throws RecordTooLong.
  template <typename OnRecord>
  void Append(std::string_view text, std::int64_t line, OnRecord&& onRecord) {
    const std::size_t old = text_.size();
    text_.append(text);
    // Each "<" is noted once, as it arrives; it is tested for "<EOR>" once its five characters
    // are there, so no text is searched twice.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
      opens_.push_back(static_cast<std::uint32_t>(old + at));
    }
    if (openLine_ == 0 && !opens_.empty()) openLine_ = line;
    if (textLine_ == 0 && HoldsText(text)) textLine_ = line;
    std::size_t begin = 0;
    std::size_t firstOpen = 0;
    // Every record but the first to end here began in this piece, on this line.
    std::int64_t recordLine = openLine_;
    for (; tested_ < opens_.size() && opens_[tested_] + 5 <= text_.size(); ++tested_) {
      const std::size_t at = opens_[tested_];
      if (!IsRecordEnd(at)) continue;
      const std::size_t end = at + 5;
      if (end - begin > kMaxRecordSize) throw TooLong(begin, recordLine);
      const RecordText record(std::string_view(text_).substr(begin, end - begin),
                              std::span<const std::uint32_t>(opens_).subspan(firstOpen, tested_ + 1 - firstOpen), begin);
      onRecord(record, recordLine);
      begin = end;
      firstOpen = tested_ + 1;
      recordLine = line;
    }
    if (begin > 0) {
      Drop(begin, firstOpen);
      openLine_ = opens_.empty() ? 0 : line;
      textLine_ = HoldsText(text_) ? line : 0;
    }
    if (text_.size() > kMaxRecordSize) throw TooLong(0, PendingLine(line));
  }

  // The text gathered since the last record.
  const std::string& Pending() const { return text_; }

  // Forgets the text gathered since the last record.
  void Clear() {
    text_.clear();
    opens_.clear();
    tested_ = 0;
    openLine_ = 0;
    textLine_ = 0;
  }

  // The line of the first character of Pending() other than blank or tab; 0 when there is none.
  std::int64_t PendingTextLine() const { return textLine_; }

 private:
  // Whether the "<" at `at` begins "<EOR>"; five characters must be there.
  bool IsRecordEnd(std::size_t at) const {
    return bytes::Load4(text_.data() + at + 1) == bytes::Key4("EOR>");
  }

  // Whether `text` holds a character other than blank or tab (line breaks never reach it).
  static bool HoldsText(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\t'; });
  }

  // Where the pending text begins: its first "<", else its first character, else `line`.
  std::int64_t PendingLine(std::int64_t line) const { return openLine_ != 0 ? openLine_ : textLine_ != 0 ? textLine_ : line; }

  RecordTooLong TooLong(std::size_t begin, std::int64_t line) const;

  // Forgets the first `size` characters and the first `openings` places of "<".
  void Drop(std::size_t size, std::size_t openings);

  std::string text_;
  // Places of "<" in text_; 32 bits suffice, as text_ never holds much more than kMaxRecordSize.
  std::vector<std::uint32_t> opens_;
  std::size_t tested_ = 0;    // opens_ before this are known not to start a pending "<EOR>"
  std::int64_t openLine_ = 0;  // line of the first "<" of the pending text; 0 when it has none
  std::int64_t textLine_ = 0;  // see PendingTextLine()
};

}  // namespace tarvelo
