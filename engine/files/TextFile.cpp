/*
 * Gathers lines in a growing buffer that goes to the sink when the next line no longer fits, or on
 * Commit. AddLine must follow LineRoom, as it ends the line in the room last given out.
 */
#include "files/TextFile.h"

#include <algorithm>
#include <cstring>

namespace tarvelo {

void LineWriter::WriteLine(std::string_view text) {
  char* room = LineRoom(text.size());
  if (!text.empty()) std::memcpy(room, text.data(), text.size());
  AddLine(text.size());
}

char* LineWriter::LineRoomSlowly(std::size_t size) {
  const std::size_t needed = size_ + size + kLineEnd.size();
  if (needed > capacity_ && capacity_ < kBufferSize) {
    // A first line of 80 characters needs 82 bytes and gets 4096; later growth at least doubles,
    // up to kBufferSize.
    const std::size_t capacity = std::min(std::max({2 * capacity_, needed, kFirstBufferSize}), kBufferSize);
    std::unique_ptr<char[]> pending(new char[capacity]);
    if (size_ != 0) std::memcpy(pending.get(), pending_.get(), size_);
    pending_ = std::move(pending);
    capacity_ = capacity;
  }
  if (needed > capacity_) {
    // Earlier lines go out first, which keeps the order.
    if (size_ != 0) sink_.Write({pending_.get(), size_});
    size_ = 0;
    if (size + kLineEnd.size() > capacity_) {  // a line of megabytes goes on its own
      ownLine_.reset(new char[size + kLineEnd.size()]);
      return ownLine_.get();
    }
  }
  return pending_.get() + size_;
}

void LineWriter::AddOwnLine(std::size_t size) {
  kLineEnd.copy(ownLine_.get() + size, kLineEnd.size());
  // Moved out before the write, so that AddLine returns to the buffer even if this throws.
  const std::unique_ptr<char[]> line = std::move(ownLine_);
  sink_.Write({line.get(), size + kLineEnd.size()});
}

void LineWriter::Commit() {
  if (size_ != 0) sink_.Write({pending_.get(), size_});
  size_ = 0;
  sink_.Commit();
}

}  // namespace tarvelo
