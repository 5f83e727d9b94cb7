#include "TextFile.h"

namespace tarvelo {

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
