#pragma once
// Splitting the ADIF data into header and records as the lines arrive in pieces.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "AdifTags.h"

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

// Gathers the record text, in capitals, and hands out each record as its "<EOR>" arrives.
class RecordSplitter {
 public:
  // Appends `text`, which is in capitals, and calls `onRecord(const RecordText&)` for every record it
  // completes; a record runs up to and including its "<EOR>", and what follows begins the next.
  template <typename OnRecord>
  void Append(std::string_view text, OnRecord&& onRecord) {
    const std::size_t old = text_.size();
    text_.append(text);
    // Each "<" is noted once, as it arrives; it is tested for "<EOR>" once its five characters
    // are there, so no text is searched twice.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
      opens_.push_back(old + at);
    }
    std::size_t begin = 0;
    std::size_t firstOpen = 0;
    for (; tested_ < opens_.size() && opens_[tested_] + 5 <= text_.size(); ++tested_) {
      const std::size_t at = opens_[tested_];
      if (!IsRecordEnd(at)) continue;
      const std::size_t end = at + 5;
      const RecordText record(std::string_view(text_).substr(begin, end - begin),
                              std::span<const std::size_t>(opens_).subspan(firstOpen, tested_ + 1 - firstOpen), begin);
      onRecord(record);
      begin = end;
      firstOpen = tested_ + 1;
    }
    if (begin > 0) Drop(begin, firstOpen);
  }

  // The text gathered since the last record.
  const std::string& Pending() const { return text_; }

 private:
  // Whether the "<" at `at` begins "<EOR>"; five characters must be there.
  bool IsRecordEnd(std::size_t at) const {
    std::uint32_t rest;
    std::memcpy(&rest, text_.data() + at + 1, sizeof rest);
    return rest == kEorRest;
  }

  // Forgets the first `size` characters and the first `openings` places of "<".
  void Drop(std::size_t size, std::size_t openings);

  // "EOR>" read as one number, as IsRecordEnd reads the text.
  static inline const std::uint32_t kEorRest = [] {
    std::uint32_t rest;
    std::memcpy(&rest, "EOR>", sizeof rest);
    return rest;
  }();

  std::string text_;
  std::vector<std::size_t> opens_;  // places of "<" in text_
  std::size_t tested_ = 0;          // opens_ before this are known not to start a pending "<EOR>"
};

}  // namespace tarvelo
