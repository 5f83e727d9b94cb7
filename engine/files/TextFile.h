#pragma once
// The text layer: Cabrillo files written in CR LF lines.

#include <cstddef>
#include <memory>
#include <string_view>

#include "tarvelo/Streams.h"

namespace tarvelo {

// Writes lines ended by CR LF into a sink, gathered into large pieces first.
class LineWriter {
 public:
  explicit LineWriter(CabrilloSink& sink) : sink_(sink) {}

  // Writes `text` and CR LF; throws FileError.
  void WriteLine(std::string_view text);

  // Room for a line of at most `size` characters, for the caller to write it in place; valid
  // until AddLine. Throws FileError.
  char* LineRoom(std::size_t size) {
    if (size_ + size + kLineEnd.size() <= capacity_) return pending_.get() + size_;
    return LineRoomSlowly(size);
  }
  // Takes the first `size` characters of the room as a line and ends it with CR LF. Throws FileError.
  void AddLine(std::size_t size) {
    if (ownLine_) {
      AddOwnLine(size);
      return;
    }
    char* end = pending_.get() + size_ + size;
    end[0] = kLineEnd[0];
    end[1] = kLineEnd[1];
    size_ += size + kLineEnd.size();
  }

  // Hands the rest to the sink and commits it; throws FileError.
  void Commit();

 private:
  static constexpr std::string_view kLineEnd = "\r\n";  // after every line
  static constexpr std::size_t kBufferSize = std::size_t{256} << 10;  // gathered before each write
  static constexpr std::size_t kFirstBufferSize = std::size_t{4} << 10;

  // LineRoom where what is gathered leaves too little: grows the buffer, or hands it to the sink
  // first; a line of megabytes gets a buffer of its own.
  char* LineRoomSlowly(std::size_t size);
  void AddOwnLine(std::size_t size);

  CabrilloSink& sink_;
  // Lines not yet handed to the sink: the first size_ bytes of a buffer that grows up to
  // kBufferSize as lines come, so that a short log takes little memory.
  std::unique_ptr<char[]> pending_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::unique_ptr<char[]> ownLine_;  // the room of a line longer than kBufferSize
};

}  // namespace tarvelo
