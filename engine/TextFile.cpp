#include "TextFile.h"

#include <algorithm>
#include <cstring>

namespace tarvelo {

void LineWriter::WriteLine(std::string_view text) {
  const std::size_t needed = size_ + text.size() + 2;
  if (needed > capacity_ && capacity_ < kBufferSize) {
    const std::size_t capacity = std::min(std::max({2 * capacity_, needed, kFirstBufferSize}), kBufferSize);
    std::unique_ptr<char[]> pending(new char[capacity]);
    if (size_ != 0) std::memcpy(pending.get(), pending_.get(), size_);
    pending_ = std::move(pending);
    capacity_ = capacity;
  }
  if (needed > capacity_) {
    if (size_ != 0) sink_.Write({pending_.get(), size_});
    size_ = 0;
    if (text.size() + 2 > kBufferSize) {  // a line of megabytes goes on its own
      sink_.Write(text);
      sink_.Write("\r\n");
      return;
    }
  }
  if (!text.empty()) std::memcpy(pending_.get() + size_, text.data(), text.size());
  size_ += text.size();
  pending_[size_++] = '\r';
  pending_[size_++] = '\n';
}

void LineWriter::Commit() {
  if (size_ != 0) sink_.Write({pending_.get(), size_});
  size_ = 0;
  sink_.Commit();
}

}  // namespace tarvelo
