/*
 * Finds a marker in a line that comes in pieces, and does the splitter's bookkeeping after records
 * are handed out. Scan carries over up to one character less than the marker has, so a marker cut
 * by a piece's edge is still found; StartLine must clear that tail before a new line.
 */
#include "AdifRecords.h"

#include "Text.h"

namespace tarvelo {

std::size_t MarkerScanner::Scan(std::string_view piece) {
  const std::size_t keep = marker_.size() - 1;
  if (!tail_.empty()) {
    // A marker that starts in the tail ends within the first characters of this piece.
    const std::string joined = tail_ + std::string(piece.substr(0, keep));
    const std::size_t at = FindNoCase(joined, marker_);
    // With a marker of 5 characters and a tail of 3, a match at 0 gives 2, counted within this
    // piece.
    if (at != std::string::npos && at < tail_.size()) return at + marker_.size() - tail_.size();
  }
  const std::size_t at = FindNoCase(piece, marker_);
  if (at != std::string_view::npos) return at + marker_.size();
  if (piece.size() >= keep) {
    tail_.assign(piece.substr(piece.size() - keep));
  } else {
    tail_ += piece;
    if (tail_.size() > keep) tail_.erase(0, tail_.size() - keep);
  }
  return std::string_view::npos;
}

RecordTooLong::RecordTooLong(std::int64_t line, std::string start)
    : ConversionError("The record is longer than 4 MiB (no <EOR>?)."), line(line), start(std::move(start)) {}

RecordTooLong RecordSplitter::TooLong(std::size_t begin, std::int64_t line) const {
  return RecordTooLong(line, text_.substr(begin, 301));
}

void RecordSplitter::Drop(std::size_t size, std::size_t openings) {
  text_.erase(0, size);
  opens_.erase(opens_.begin(), opens_.begin() + static_cast<std::ptrdiff_t>(openings));
  // Places count from the text's new start: after dropping 100 characters, a "<" at 130 is at 30.
  for (std::uint32_t& at : opens_) at -= static_cast<std::uint32_t>(size);
  tested_ -= openings;
}

}  // namespace tarvelo
