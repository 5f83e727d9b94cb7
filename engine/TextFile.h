#pragma once
// The text-file layer: ADIF sources read in line pieces, Cabrillo files written in CR LF lines.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvelo {

// A file that cannot be opened, created, read, written or closed; the message names the file
// and the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<action> \"<path>\": <reason of errno>".
std::string DescribeFileFailure(std::string_view action, std::string_view path, int error);

// Whether LineReader hands out letters as the file has them or with 'a'..'z' as 'A'..'Z'.
enum class LetterCase { AsRead, Capitals };

// Reads a file as 8-bit text lines. A line ends at CR LF, at CR alone or at LF alone; byte 26
// ends the input. Lines of any length are handed out in pieces, so memory stays bounded.
class LineReader {
 public:
  // Bytes read from the file at a time (fewer for a smaller file). With the writer's buffer it stays
  // within a 1 MiB second-level cache, where the lines are still found when they are worked on.
  static constexpr std::size_t kBufferSize = std::size_t{256} << 10;

  // Opens `path` for reading; throws FileError.
  explicit LineReader(std::string path, LetterCase letters = LetterCase::AsRead);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // True when no line remains: no byte left, or the next byte is 26. Throws FileError.
  bool AtEnd();

  // Next piece of the current line, valid until the next call; `lineEnds` tells whether it is
  // the line's last piece. False when no line remains. Throws FileError.
  bool ReadPiece(std::string_view& piece, bool& lineEnds);

  // Next whole line into `line`; false when no line remains. Throws FileError.
  bool ReadLine(std::string& line);

  // Reads to the end of the input and returns how many lines ReadLine would have given, the rest
  // of a line already begun counting as one. Throws FileError.
  std::int64_t CountRemainingLines();

  // Whether byte 26 ended the input after other characters of its line (rather than at a line's start).
  bool EndMarkInLine() const { return endMarkInLine_; }

  // Whether byte 26 ended the input while a byte other than blank, tab, CR, LF or 26 follows it;
  // reads on until it finds one or the file ends. Throws FileError.
  bool TextAfterEndMark();

  // Closes the file; later reads find the input at its end.
  void Close();

 private:
  bool Fill();

  std::string path_;
  LetterCase letters_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t endOfInput_ = 0;  // where byte 26 stands in the buffer; len_ when it does not
  bool eof_ = false;
  bool stopped_ = false;  // byte 26 seen
  bool endMarkInLine_ = false;
  bool skipLf_ = false;   // the last piece ended at a CR at the buffer's end
  bool inLine_ = false;   // a line has begun and its end has not been handed out
};

// Writes a file as lines ended by CR LF without putting an older file at risk: the lines go to a
// temporary file in the same folder (".<name>.XXXXXX", six characters that make it unique), which
// Commit() renames over the path. A writer that ends without Commit() removes its temporary file, so
// the path keeps what it had, or still has nothing. A path that is a symbolic link has the file it points to replaced; a path
// that names a device or a FIFO is written straight into, as there is no file to keep.
class LineWriter {
 public:
  // Opens the temporary file for `path`; throws FileError naming `path`.
  explicit LineWriter(std::string path);
  // Removes the temporary file unless Commit() has put it in place.
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Writes `text` and CR LF; throws FileError.
  void WriteLine(std::string_view text);

  // Flushes, closes and puts the file at the path, with the permission bits of the file it
  // replaces (or those a new file gets under the umask); throws FileError, having removed the
  // temporary file. Committing a committed writer does nothing.
  void Commit();

  // Closes and removes the temporary file; nothing at the path changes. Never throws.
  void Discard();

  bool IsOpen() const { return file_ != nullptr; }

 private:
  void Flush();
  [[noreturn]] void Fail(std::string_view action, int error);

  static constexpr std::size_t kBufferSize = std::size_t{256} << 10;  // gathered before each write

  std::string path_;       // as given, for messages
  std::string target_;     // the file that Commit() replaces: the path with its links followed
  std::string temporary_;  // where the lines go until Commit()
  std::optional<unsigned> keptMode_;  // the permission bits of the file replaced, if any
  std::FILE* file_ = nullptr;
  std::string pending_;  // lines not yet handed to the file
};

}  // namespace tarvelo
