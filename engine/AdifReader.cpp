/*
 * Turns a byte stream into records through one sliding buffer: Refill moves the unread text to the
 * front and reads more, Squeeze takes the line ends out of each piece, and the walk then runs over
 * unbroken text. Calls go SkipHeader first, then NextRecord until it gives false, then the two
 * checks of trailing text. Unread text starts at pos_; Refill shifts the places in the buffer, so
 * a walk that ran out of text is set up again from pos_. lineStarts_ keeps the line numbers that
 * the removed line ends would have given.
 */
#include "AdifReader.h"

#include <algorithm>
#include <cstring>

#include "AdifWalk.h"
#include "ByteMarks.h"
#include "RunTexts.h"

namespace tarvelo {
namespace {

constexpr std::size_t kMinBuffer = std::size_t{1} << 12;
constexpr char kEndMark = 26;

// Whether [from, to), which follows an end mark, holds a byte other than blanks, line ends and 26.
bool HoldsText(const char* from, const char* to) {
  return std::any_of(from, to, [](char c) { return !walk::IsBlank(c) && c != kEndMark; });
}

}  // namespace

RecordTooLong::RecordTooLong(std::int64_t line, std::string start)
    : ConversionError("The record is longer than 4 MiB (no <EOR>?)."), line(line), start(std::move(start)) {}

AdifReader::AdifReader(ByteSource& source, const Progress* progress, Marking marking, std::size_t readSize)
    : source_(source), progress_(progress != nullptr && *progress ? progress : nullptr), marking_(marking),
      readSize_(std::max<std::size_t>(readSize, 1)) {
  // A small source needs no more buffer than its own size.
  const std::uint64_t size = source_.Size();
  // The extra byte leaves room for the read that returns 0, so final_ is set in the same Refill:
  // with the default readSize_, a source of 10,000 bytes gets 10,001. A size of 0 gets the full
  // readSize_.
  capacity_ = size == 0 ? readSize_
                        : static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, std::min(kMinBuffer, readSize_), readSize_));
  buffer_.reset(new char[capacity_ + bytes::kMarkPadding]);
}

bool AdifReader::Refill() {
  if (final_) return false;
  // Whole 64-byte blocks stay, so that their marks move with them and only new bytes are marked.
  const std::size_t keep = pos_ - pos_ % bytes::kMarkBlock;
  // Counts the lines that begin up to keep into line_ before their entries are erased; those left
  // lie beyond keep, so the subtraction below cannot wrap.
  LineAt(keep);
  lineStarts_.erase(lineStarts_.begin(), lineStarts_.begin() + static_cast<std::ptrdiff_t>(lineCursor_));
  lineCursor_ = 0;
  for (auto& start : lineStarts_) start.first -= static_cast<std::uint32_t>(keep);
  const std::size_t kept = size_ - keep;
  // The buffer never needs to hold more than one record, the block it begins in, and a read.
  const std::size_t largest = kMaxRecordSize + bytes::kMarkBlock + readSize_;
  // At the largest capacity there is still room for a read, because callers throw TooLong before
  // refilling once more than kMaxRecordSize is unread.
  if (2 * kept > capacity_ && capacity_ < largest) {
    const std::size_t capacity = std::min(std::max(2 * capacity_, kept + 1), largest);
    std::unique_ptr<char[]> buffer(new char[capacity + bytes::kMarkPadding]);
    std::memcpy(buffer.get(), buffer_.get() + keep, kept);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
  } else {
    std::memmove(buffer_.get(), buffer_.get() + keep, kept);
  }
  // With pos_ at 130, keep is 128: mark words 2 and on move to the front, and pos_ becomes 2.
  const std::size_t firstWord = keep / bytes::kMarkBlock;
  const std::size_t keptWords = bytes::MarkWords(size_) - std::min(firstWord, bytes::MarkWords(size_));
  std::copy_n(opens_.begin() + static_cast<std::ptrdiff_t>(firstWord), keptWords, opens_.begin());
  std::copy_n(stops_.begin() + static_cast<std::ptrdiff_t>(firstWord), keptWords, stops_.begin());
  pos_ -= keep;
  size_ = kept;
  while (size_ < capacity_) {
    const std::size_t read = source_.Read({buffer_.get() + size_, capacity_ - size_});
    if (read == 0) {
      final_ = true;
      break;
    }
    bytesRead_ += read;
    if (progress_ != nullptr) (*progress_)(bytesRead_, source_.Size());
    if (Squeeze(read)) break;
  }
  // Reads that run past the text must meet zeros, not remains of earlier text.
  std::memset(buffer_.get() + size_, 0, bytes::kMarkPadding);
  const std::size_t words = bytes::MarkWords(size_) + 1;
  opens_.resize(std::max(opens_.size(), words));
  stops_.resize(std::max(stops_.size(), words));
  // The resizes may have moved the vectors' storage.
  marks_ = {opens_.data(), stops_.data()};
  // The block the kept text ends in is marked again: new bytes join it.
  const std::size_t markFrom = kept - kept % bytes::kMarkBlock;
  const bytes::Marks newMarks{opens_.data() + markFrom / bytes::kMarkBlock, stops_.data() + markFrom / bytes::kMarkBlock};
  (marking_ == Marking::Wide ? bytes::MarkBuffer : bytes::MarkBufferPlain)(buffer_.get() + markFrom, size_ - markFrom,
                                                                          newMarks);
  // True even when only final_ changed: the caller then walks the same text again under limits
  // that say no more follows.
  return true;
}

// For AB CR LF CR LF CD read into an empty buffer, the text becomes ABCD and lineStarts_ gets one
// entry, place 2 with count 2, so C stands two lines below A.
bool AdifReader::Squeeze(std::size_t size) {
  char* const text = buffer_.get();
  const std::size_t first = size_;
  lineBytes_.clear();
  const std::size_t mark =
      (marking_ == Marking::Wide ? bytes::FindLineBytes : bytes::FindLineBytesPlain)(text + first, size, lineBytes_);
  if (mark < size) {
    textAfterMark_ = HoldsText(text + first + mark + 1, text + first + size);
    final_ = true;
    endMark_ = true;
  }
  const std::size_t last = first + mark;
  // This LF belongs to the CR that closed the previous read and was counted then, so it is dropped
  // without a count.
  const bool dropFirstLf = skipLf_ && size > 0 && text[first] == '\n';
  skipLf_ = false;
  std::size_t to = first;    // where the kept bytes go
  std::size_t from = first;  // the first byte not yet kept
  for (const std::uint32_t offset : lineBytes_) {
    const std::size_t at = first + offset;
    if (at < from) continue;  // the LF of a CR LF, already left out
    if (to != from) std::memmove(text + to, text + from, at - from);
    to += at - from;
    from = at + 1;
    if (at == first && dropFirstLf) continue;
    if (text[at] == '\r') {
      if (at + 1 < last) {
        if (text[at + 1] == '\n') from = at + 2;
      } else {
        skipLf_ = true;
      }
    }
    // An empty line adds no text, so its end falls on the same place and raises that entry's
    // count.
    if (!lineStarts_.empty() && lineStarts_.back().first == to) {
      ++lineStarts_.back().second;
    } else {
      lineStarts_.emplace_back(static_cast<std::uint32_t>(to), 1);
    }
  }
  if (to != from) std::memmove(text + to, text + from, last - from);
  size_ = to + (last - from);
  return endMark_;
}

// A place where a line begins counts as part of that line. The cursor only moves forward, so an
// earlier place asked for later would get too high a number.
std::int64_t AdifReader::LineAt(std::size_t at) {
  while (lineCursor_ < lineStarts_.size() && lineStarts_[lineCursor_].first <= at) {
    line_ += lineStarts_[lineCursor_++].second;
  }
  return line_;
}

std::size_t AdifReader::NextOpen(std::size_t at) const {
  return marking_ == Marking::Wide ? MarkedOpens{marks_, size_}.Next(at) : SearchedOpens{buffer_.get(), size_}.Next(at);
}

WalkStop AdifReader::Walk(std::size_t& at, const WalkLimits& limits, RecordText& record) const {
  if (marking_ == Marking::Wide) return WalkTags(buffer_.get(), at, limits, MarkedOpens{marks_, size_}, record);
  return WalkTags(buffer_.get(), at, limits, SearchedOpens{buffer_.get(), size_}, record);
}

WalkLimits AdifReader::LimitsFromHere(bool eorEnds, bool eohEnds) const {
  WalkLimits limits;
  limits.end = size_;
  limits.final = final_;
  limits.start = pos_;
  limits.longest = kMaxRecordSize;
  limits.eorEnds = eorEnds;
  limits.eohEnds = eohEnds;
  return limits;
}

bool AdifReader::SkipHeader() {
  while (size_ < 3 && Refill()) {
  }
  if (size_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  for (;;) {
    while (pos_ < size_ && walk::IsBlank(buffer_[pos_])) ++pos_;
    if (pos_ < size_) break;
    if (!Refill()) return false;  // nothing but blanks and line ends
  }
  const bool startsWithTag = buffer_[pos_] == '<';
  RecordText header;
  std::size_t at = pos_;
  for (;;) {
    // An "<EOR>" stops the walk only when the source starts with a tag; in free text ahead of the
    // "<EOH>" it is passed over.
    switch (Walk(at, LimitsFromHere(startsWithTag, true), header)) {
      case WalkStop::HeaderEnd:
        // "<EOH>" ends the header only when it stands whole on one line.
        if (BrokenByLineEnd(at - 5, at)) continue;
        pos_ = at;
        return true;
      case WalkStop::RecordEnd:  // the first record: the next call walks it again
      case WalkStop::DataEnd:
        // pos_ still stands at the first character, so NextRecord gets the first record whole.
        return startsWithTag;
      // A source that starts with a tag keeps its pos_, as this text may yet prove to be the first
      // record.
      case WalkStop::NeedMore:
        // A header's fields are not kept: reading goes on from the tag not yet finished.
        if (!startsWithTag) pos_ = at;
        if (size_ - pos_ > kMaxRecordSize) throw TooLong();
        Refill();
        at = pos_;
        // The views in it point into text that Refill has moved.
        header.Clear();
        break;
    }
  }
}

bool AdifReader::BrokenByLineEnd(std::size_t from, std::size_t to) const {
  // A place equal to from is a line end ahead of the first byte, and one equal to to comes after
  // the last; neither breaks the tag.
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), from,
                                      [](std::size_t at, const auto& start) { return at < start.first; });
  return after != lineStarts_.end() && after->first < to;
}

bool AdifReader::NextRecord(RecordText& record, std::int64_t& line) {
  for (;;) {
    std::size_t at = pos_;
    record.Clear();
    const WalkStop stop = Walk(at, LimitsFromHere(true, false), record);
    if (stop == WalkStop::RecordEnd) {
      if (at - pos_ > kMaxRecordSize) throw TooLong();
      // Line ends between the previous record and this "<" are counted too, which pos_ alone would
      // miss.
      line = LineAt(NextOpen(pos_));
      record.SetText(std::string_view(buffer_.get() + pos_, at - pos_));
      pos_ = at;
      return true;
    }
    if (size_ - pos_ > kMaxRecordSize) throw TooLong();
    // On false, pos_ stays at the unfinished text, which TextWithoutEorLine examines.
    if (stop == WalkStop::DataEnd || !Refill()) return false;
  }
}

RecordTooLong AdifReader::TooLong() {
  const char* const text = buffer_.get() + pos_;
  const std::size_t size = size_ - pos_;
  const std::size_t open = NextOpen(pos_);
  std::size_t first = open;
  if (open == size_) {
    first = pos_;
    while (first < size_ && walk::IsBlank(buffer_[first])) ++first;
  }
  return RecordTooLong(LineAt(first), std::string(text, std::min(size, kRecordShown + 1)));
}

std::int64_t AdifReader::TextWithoutEorLine() {
  std::size_t at = pos_;
  while (at < size_ && walk::IsBlank(buffer_[at])) ++at;
  return at < size_ ? LineAt(at) : 0;
}

// Call this after TextWithoutEorLine: it moves the line cursor to the end of the text and may read
// over the buffer which that method looks at.
std::int64_t AdifReader::TextAfterEndMarkLine() {
  if (!endMark_) return 0;
  const std::int64_t line = LineAt(size_);
  while (!textAfterMark_) {
    const std::size_t read = source_.Read({buffer_.get(), capacity_});
    if (read == 0) break;
    bytesRead_ += read;
    if (progress_ != nullptr) (*progress_)(bytesRead_, source_.Size());
    textAfterMark_ = HoldsText(buffer_.get(), buffer_.get() + read);
  }
  return textAfterMark_ ? line : 0;
}

}  // namespace tarvelo
