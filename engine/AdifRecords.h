#pragma once
// Splitting the ADIF data into header and records as the lines arrive in pieces.

#include <cstddef>
#include <string>
#include <string_view>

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

// Gathers the upper-cased record text and hands out each record as its "<EOR>" arrives.
class RecordSplitter {
 public:
  // Appends `text` upper-cased and calls `onRecord(record)` for every record it completes; a
  // record runs up to and including its "<EOR>", and what follows begins the next one.
  template <typename OnRecord>
  void Append(std::string_view text, OnRecord&& onRecord) {
    // Only the new text, and the four characters before it, can hold a new marker.
    std::size_t from = text_.size() >= 4 ? text_.size() - 4 : 0;
    AppendUpperText(text);
    std::size_t begin = 0;
    for (std::size_t at; (at = text_.find("<EOR>", from)) != std::string::npos;) {
      const std::size_t end = at + 5;
      onRecord(std::string_view(text_).substr(begin, end - begin));
      begin = from = end;
    }
    if (begin > 0) text_.erase(0, begin);
  }

  // The text gathered since the last record.
  const std::string& Pending() const { return text_; }

 private:
  void AppendUpperText(std::string_view text);

  std::string text_;
};

}  // namespace tarvelo
