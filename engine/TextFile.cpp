#include "TextFile.h"

#include <algorithm>
#include <cstring>

#include "Text.h"

namespace tarvelo {
namespace {

constexpr std::size_t kMinReadBuffer = 1 << 12;
constexpr char kEndOfInput = 26;

}  // namespace

LineReader::LineReader(ByteSource& source, LetterCase letters, const Progress* progress)
    : source_(source), letters_(letters), progress_(progress != nullptr && *progress ? progress : nullptr) {
  // A small source needs no more buffer than its own size.
  const std::uint64_t size = source_.Size();
  capacity_ = size == 0 ? kBufferSize : static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, kMinReadBuffer, kBufferSize));
  buffer_ = std::unique_ptr<char[]>(new char[capacity_]);
}

std::size_t LineReader::ReadSource() {
  const std::size_t read = source_.Read({buffer_.get(), capacity_});
  bytesRead_ += read;
  if (progress_ != nullptr && read != 0) (*progress_)(bytesRead_, source_.Size());
  return read;
}

bool LineReader::Fill() {
  while (pos_ == len_) {
    if (eof_) return false;
    len_ = ReadSource();
    pos_ = 0;
    crAt_ = lfAt_ = kNotSearched;
    if (len_ == 0) {
      eof_ = true;
      return false;
    }
    // A whole buffer at once rather than line by line: one long loop instead of many short ones.
    if (letters_ == LetterCase::Capitals) UpperInPlace({buffer_.get(), len_});
    const auto* sub = static_cast<const char*>(std::memchr(buffer_.get(), kEndOfInput, len_));
    endOfInput_ = sub != nullptr ? static_cast<std::size_t>(sub - buffer_.get()) : len_;
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[0] == '\n') pos_ = 1;
    }
  }
  return true;
}

bool LineReader::AtEnd() {
  if (inLine_) return false;
  if (stopped_ || !Fill()) return true;
  if (buffer_[pos_] == kEndOfInput) stopped_ = true;
  return stopped_;
}

std::size_t LineReader::NextInBuffer(char c) const {
  const auto* found = static_cast<const char*>(std::memchr(buffer_.get() + pos_, c, len_ - pos_));
  return found != nullptr ? static_cast<std::size_t>(found - buffer_.get()) : len_;
}

bool LineReader::ReadPiece(std::string_view& piece, bool& lineEnds) {
  if (!inLine_ && AtEnd()) {
    piece = {};
    lineEnds = true;
    return false;
  }
  if (stopped_ || !Fill()) {  // the input ends the line that has begun
    piece = {};
    lineEnds = true;
    inLine_ = false;
    return true;
  }
  const char* start = buffer_.get() + pos_;
  // The next CR and the next LF are each looked for again only once the reading has passed them,
  // so that no byte of the buffer is searched twice, whatever mix of line ends the file has.
  if (crAt_ == kNotSearched || crAt_ < pos_) crAt_ = NextInBuffer('\r');
  if (lfAt_ == kNotSearched || lfAt_ < pos_) lfAt_ = NextInBuffer('\n');
  const char* cr = crAt_ < lfAt_ ? buffer_.get() + crAt_ : nullptr;
  const char* lf = lfAt_ < crAt_ ? buffer_.get() + lfAt_ : nullptr;
  std::size_t size = std::min(crAt_, lfAt_) - pos_;
  const char* sub = endOfInput_ < pos_ + size ? buffer_.get() + endOfInput_ : nullptr;

  piece = std::string_view(start, sub != nullptr ? static_cast<std::size_t>(sub - start) : size);
  lineEnds = true;
  inLine_ = false;
  if (sub != nullptr) {
    stopped_ = true;
    endMarkInLine_ = true;
    pos_ += piece.size();
  } else if (cr != nullptr) {
    pos_ += size + 1;
    if (pos_ < len_) {
      if (buffer_[pos_] == '\n') ++pos_;
    } else {
      skipLf_ = true;
    }
  } else if (lf != nullptr) {
    pos_ += size + 1;
  } else {
    pos_ = len_;
    lineEnds = false;
    inLine_ = true;
  }
  return true;
}

bool LineReader::TextAfterEndMark() {
  if (!stopped_) return false;
  auto isText = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != kEndOfInput; };
  if (std::any_of(buffer_.get() + endOfInput_ + 1, buffer_.get() + len_, isText)) return true;
  for (std::size_t read; (read = ReadSource()) != 0;) {
    if (std::any_of(buffer_.get(), buffer_.get() + read, isText)) return true;
  }
  return false;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  std::string_view piece;
  bool lineEnds = false;
  if (!ReadPiece(piece, lineEnds)) return false;
  line.append(piece);
  while (!lineEnds && ReadPiece(piece, lineEnds)) line.append(piece);
  return true;
}

void LineWriter::WriteLine(std::string_view text) {
  pending_.append(text);
  pending_.append("\r\n", 2);
  if (pending_.size() >= kBufferSize) {
    sink_.Write(pending_);
    pending_.clear();
  }
}

void LineWriter::Commit() {
  if (!pending_.empty()) sink_.Write(pending_);
  pending_.clear();
  sink_.Commit();
}

}  // namespace tarvelo
