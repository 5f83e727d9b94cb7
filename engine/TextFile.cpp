#include "TextFile.h"

#include <cstring>

namespace tarvelo {

void LineWriter::WriteLine(std::string_view text) {
  if (!pending_) pending_ = std::make_unique<char[]>(kBufferSize);
  if (size_ + text.size() + 2 > kBufferSize) {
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
