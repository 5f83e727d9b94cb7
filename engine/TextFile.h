#pragma once
// The text layer: ADIF sources read in line pieces, Cabrillo files written in CR LF lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

namespace tarvelo {

// Whether LineReader hands out letters as the source has them or with 'a'..'z' as 'A'..'Z'.
enum class LetterCase { AsRead, Capitals };

// Reads a byte source as 8-bit text lines. A line ends at CR LF, at CR alone or at LF alone; byte
// 26 ends the input. Lines of any length are handed out in pieces, so memory stays bounded.
class LineReader {
 public:
  // Bytes read from the source at a time (fewer for a smaller source). With the writer's buffer it
  // stays within a 1 MiB second-level cache, where the lines are still found when they are worked on.
  static constexpr std::size_t kBufferSize = std::size_t{256} << 10;

  // Reads `source`, telling `progress` (when set) after each piece read.
  explicit LineReader(ByteSource& source, LetterCase letters = LetterCase::AsRead, const Progress* progress = nullptr);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // True when no line remains: no byte left, or the next byte is 26. Throws FileError.
  bool AtEnd();

  // Next piece of the current line, valid until the next call; `lineEnds` tells whether it is
  // the line's last piece. False when no line remains. Throws FileError.
  bool ReadPiece(std::string_view& piece, bool& lineEnds);

  // Next whole line into `line`; false when no line remains. Throws FileError.
  bool ReadLine(std::string& line);

  // Whether byte 26 ended the input after other characters of its line (rather than at a line's start).
  bool EndMarkInLine() const { return endMarkInLine_; }

  // Whether byte 26 ended the input while a byte other than blank, tab, CR, LF or 26 follows it;
  // reads on until it finds one or the source ends. Throws FileError.
  bool TextAfterEndMark();

 private:
  bool Fill();
  // Where the next `c` at or after pos_ stands in the buffer; len_ when there is none.
  std::size_t NextInBuffer(char c) const;

  static constexpr std::size_t kNotSearched = ~std::size_t{0};
  // The source's next bytes into the buffer; how many. Throws FileError.
  std::size_t ReadSource();

  ByteSource& source_;
  LetterCase letters_;
  const Progress* progress_;
  std::uint64_t bytesRead_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t endOfInput_ = 0;  // where byte 26 stands in the buffer; len_ when it does not
  std::size_t crAt_ = kNotSearched;  // the next CR (NextInBuffer) as last searched
  std::size_t lfAt_ = kNotSearched;  // the next LF likewise
  bool eof_ = false;
  bool stopped_ = false;  // byte 26 seen
  bool endMarkInLine_ = false;
  bool skipLf_ = false;   // the last piece ended at a CR at the buffer's end
  bool inLine_ = false;   // a line has begun and its end has not been handed out
};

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

  CabrilloSink& sink_;
  std::string pending_;  // lines not yet handed to the sink
};

}  // namespace tarvelo
