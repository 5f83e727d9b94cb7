#include "adif/AdifReader.h"

#include <algorithm>
#include <cstring>

#include "adif/AdifWalk.h"
#include "bytes/ByteScan.h"
#include "run/RunTexts.h"

namespace tarvelo {
namespace {

constexpr std::size_t kMinBuffer = std::size_t{1} << 12;

// Whether [from, to), which follows an end mark, holds a byte other than blanks, line ends and 26.
bool HoldsText(const char* from, const char* to) {
  return std::any_of(from, to, [](char c) { return !walk::IsBlank(c) && c != bytes::kEndMark; });
}

}  // namespace

RecordTooLong::RecordTooLong(std::int64_t line, std::string start)
    : ConversionError("The record is longer than 4 MiB (no <EOR>?)."), line(line), start(std::move(start)) {}

AdifReader::AdifReader(ByteSource& source, const Progress* progress, bytes::Steps steps, std::size_t readSize)
    : source_(source), progress_(progress != nullptr && *progress ? progress : nullptr), steps_(steps),
      readSize_(std::max<std::size_t>(readSize, 1)) {
  // A small source needs no more buffer than its own size.
  const std::uint64_t size = source_.Size();
  capacity_ = size == 0 ? readSize_
                        : static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, std::min(kMinBuffer, readSize_), readSize_));
  buffer_.reset(new char[capacity_ + bytes::kScanPadding]);
  index_.Reset(buffer_.get());
}

bool AdifReader::Refill() {
  if (final_) return false;
  const std::size_t keep = pos_;
  LineAt(keep);
  lineEnds_.Drop(keep);
  const std::size_t kept = size_ - keep;
  // The text and its line ends' words together fill the buffer's size at most, so that line ends
  // cost no more memory than text; the buffer never needs to hold more than one record and a read.
  const std::size_t weight = kept + lineEnds_.Pending();
  const std::size_t largest = kMaxRecordSize + readSize_;
  if (2 * weight > capacity_ && capacity_ < largest) {
    const std::size_t capacity = std::min(std::max(2 * capacity_, weight + 1), largest);
    std::unique_ptr<char[]> buffer(new char[capacity + bytes::kScanPadding]);
    std::memcpy(buffer.get(), buffer_.get() + keep, kept);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
  } else {
    std::memmove(buffer_.get(), buffer_.get() + keep, kept);
  }
  pos_ = 0;
  size_ = kept;
  // At once: a read below may throw, for a source whose bytes are still to come, and the walk then
  // goes on in what was read.
  index_.Moved(buffer_.get(), keep);
  if (weight >= capacity_) throw TooLong();  // no room left to read the record's end into
  while (size_ + lineEnds_.Pending() < capacity_) {
    const std::size_t read = source_.Read({buffer_.get() + size_, capacity_ - size_ - lineEnds_.Pending()});
    if (read == 0) {
      final_ = true;
      break;
    }
    bytesRead_ += read;
    if (progress_ != nullptr) (*progress_)(bytesRead_, source_.Size());
    const bool endMark = Squeeze(read);
    std::memset(buffer_.get() + size_, 0, bytes::kScanPadding);  // also when the next read throws
    if (endMark) break;
  }
  std::memset(buffer_.get() + size_, 0, bytes::kScanPadding);
  return true;
}

bool AdifReader::Squeeze(std::size_t size) {
  char* const text = buffer_.get();
  const std::size_t first = size_;
  bytes::Squeeze state{first, first, afterCr_, false};
  const auto squeeze = steps_ == bytes::Steps::Wide ? bytes::SqueezeLines : bytes::SqueezeLinesPlain;
  do {
    lineEnds_.Add(noted_.data(), squeeze(text, first + size, state, noted_.data(), kEndsNoted));
  } while (!state.endMark && state.in < first + size);
  afterCr_ = state.afterCr;
  size_ = state.out;
  if (state.endMark) {
    textAfterMark_ = HoldsText(text + state.in + 1, text + first + size);
    final_ = true;
    endMark_ = true;
  }
  return endMark_;
}

std::size_t AdifReader::NextOpen(std::size_t at) const { return tarvelo::NextOpen(buffer_.get(), at, size_); }

WalkStop AdifReader::Walk(std::size_t& at, const WalkLimits& limits, RecordText& record, TagPatterns& patterns) {
  if (steps_ == bytes::Steps::Wide) return WalkTags<bytes::Steps::Wide>(buffer_.get(), at, limits, &patterns, record);
  return WalkTags<bytes::Steps::Plain>(buffer_.get(), at, limits, nullptr, record);
}

WalkLimits AdifReader::LimitsFromHere(bool eorEnds, bool eohEnds) {
  WalkLimits limits;
  limits.end = size_;
  limits.final = final_;
  limits.start = pos_;
  limits.longest = kMaxRecordSize;
  limits.eorEnds = eorEnds;
  limits.eohEnds = eohEnds;
  if (steps_ == bytes::Steps::Wide) limits.index = &index_;
  return limits;
}

bool AdifReader::SkipHeader() {
  // Asked again after a source without bytes for now (a PieceConversion's), it goes on where it stopped.
  if (!startsWithTag_) {
    while (size_ < 3 && Refill()) {
    }
    if (size_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
    for (;;) {
      while (pos_ < size_ && walk::IsBlank(buffer_[pos_])) ++pos_;
      if (pos_ < size_) break;
      if (!Refill()) return false;  // nothing but blanks and line ends
    }
    startsWithTag_ = buffer_[pos_] == '<';
  }
  const bool startsWithTag = *startsWithTag_;
  RecordText header;
  TagPatterns headerPatterns;  // the header's own: its tags are not the records'
  std::size_t at = pos_;
  for (;;) {
    switch (Walk(at, LimitsFromHere(startsWithTag, true), header, headerPatterns)) {
      case WalkStop::HeaderEnd:
        // "<EOH>" ends the header only when it stands whole on one line.
        if (BrokenByLineEnd(at - kEndTagSize, at)) continue;
        pos_ = at;
        return true;
      case WalkStop::RecordEnd:  // the first record: the next call walks it again
      case WalkStop::DataEnd:
        return startsWithTag;
      case WalkStop::NeedMore:
        // A header's fields are not kept: reading goes on from the tag not yet finished.
        if (!startsWithTag) pos_ = at;
        if (PastRecordLimit()) throw TooLong();
        Refill();
        at = pos_;
        header.Clear();
        break;
    }
  }
}

bool AdifReader::BrokenByLineEnd(std::size_t from, std::size_t to) const {
  return lineEnds_.AnyBetween(from, to);
}

bool AdifReader::NextWalkedRecord(RecordText& record, std::int64_t& line) {
  for (;;) {
    const std::size_t first = buffer_[pos_] == '<' ? pos_ : NextOpen(pos_);
    std::size_t at = first;
    record.Clear();
    WalkStop stop = WalkStop::NeedMore;
    if (steps_ == bytes::Steps::Wide) {
      // Nearly every record: tags of the usual kind up to its "<EOR>".
      bool recordEnd;
      at = walk::WalkUsualTagsInline(buffer_.get(), at, size_, patterns_, record, recordEnd);
      if (recordEnd || (size_ - at >= kEndTagSize && walk::IsRecordEnd(buffer_.get() + at))) {
        at += kEndTagSize;
        stop = WalkStop::RecordEnd;
      }
    }
    if (stop != WalkStop::RecordEnd) stop = Walk(at, LimitsFromHere(true, false), record, patterns_);
    if (stop == WalkStop::RecordEnd) {
      if (at - pos_ > kMaxRecordSize) throw TooLong();
      line = LineAt(first);
      record.SetText(std::string_view(buffer_.get() + pos_, at - pos_));
      pos_ = at;
      return true;
    }
    if (PastRecordLimit()) throw TooLong();
    if (stop == WalkStop::DataEnd || !Refill()) return false;
  }
}

bool AdifReader::PastRecordLimit() {
  LineAt(pos_);
  return size_ - pos_ + lineEnds_.Pending() > kMaxRecordSize;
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
