#pragma once
// The text layer: Cabrillo files written in CR LF lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

namespace tarvelo {

// Writes lines ended by CR LF into a sink, gathered into large pieces first.
class LineWriter {
 public:
  explicit LineWriter(CabrilloSink& sink) : sink_(sink) {}

  // Writes `text` and CR LF; throws FileError.
  void WriteLine(std::string_view text);

  // Hands the rest to the sink and commits it; throws FileError.
  void Commit();

 private:
  static constexpr std::size_t kBufferSize = std::size_t{256} << 10;  // gathered before each write
  static constexpr std::size_t kFirstBufferSize = std::size_t{4} << 10;

  CabrilloSink& sink_;
  // Lines not yet handed to the sink: the first size_ bytes of a buffer that grows up to
  // kBufferSize as lines come, so that a short log takes little memory.
  std::unique_ptr<char[]> pending_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tarvelo
