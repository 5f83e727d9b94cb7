#include "TextFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ByteLoop.h"
#include "Text.h"

namespace tarvelo {
namespace {

constexpr std::size_t kMinReadBuffer = 1 << 12;
constexpr char kEndOfInput = 26;
// Bytes a byte-wide counter of line ends surely holds: whole steps of 16 or 32 bytes.
constexpr std::size_t kCountBlock = 224;

// Line ends among bytes 1..size-1 of `start`: each CR, and each LF that no CR stands right before.
// Without branches, so that the compiler vectorises it: this runs on every byte of the file.
// Byte-wide counters over blocks short enough not to overflow let it count 16 or 32 bytes at a time.
TARVELO_BYTE_LOOP std::int64_t CountLineEndsAfterFirst(const char* start, std::size_t size) {
  std::int64_t ends = 0;
  for (std::size_t block = 1; block < size; block += kCountBlock) {
    const std::size_t blockEnd = std::min(size, block + kCountBlock);
    std::uint8_t found = 0;
    for (std::size_t i = block; i < blockEnd; ++i) {
      found += static_cast<std::uint8_t>((start[i] == '\r') + ((start[i] == '\n') & (start[i - 1] != '\r')));
    }
    ends += found;
  }
  return ends;
}

// The file `path` leads to: symbolic links followed, the last one even when what it names is missing.
std::string FollowLinks(std::string path) {
  constexpr int kMostLinks = 40;  // as the kernel allows before ELOOP
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) break;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = link.is_absolute() ? link.string() : (std::filesystem::path(path).parent_path() / link).string();
  }
  return path;
}

// The temporary file's name beside `target` without its last six characters: ".<name>.", the name
// shortened when the whole would be longer than the folder allows a name to be.
std::string TemporaryPrefixFor(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : 255;
  constexpr std::size_t kAround = 1 + 1 + 6;  // "." before, "." and six characters after
  if (name.size() + kAround > longest) name.resize(longest - kAround);
  return folder + "." + name + ".";
}

// Creates a new file named `prefix` and six characters no file beside it has, as a plain create
// would (permission bits 0666 less the umask); its descriptor, or -1 with errno set. Unlike
// mkstemp's 0600 this leaves the umask to the kernel, so no thread has to change it to read it.
int CreateUniqueFile(const std::string& prefix, std::string& name) {
  static constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random() ^ (counter++ * 0x9E3779B97F4A7C15u);
    name = prefix;
    for (int i = 0; i < 6; ++i, bits /= kCharacters.size()) name += kCharacters[bits % kCharacters.size()];
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string DescribeFileFailure(std::string_view action, std::string_view path, int error) {
  std::string message(action);
  message += " \"";
  message += path;
  message += "\": ";
  message += error != 0 ? std::strerror(error) : "unknown error";
  return message;
}

LineReader::LineReader(std::string path, LetterCase letters) : path_(std::move(path)), letters_(letters) {
  errno = 0;
  file_ = std::fopen(path_.c_str(), "rb");
  if (file_ == nullptr) throw FileError(DescribeFileFailure("Cannot open", path_, errno));
  // A small file needs no more buffer than its own size.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  const std::size_t capacity = error ? kBufferSize : std::clamp<std::size_t>(size + 1, kMinReadBuffer, kBufferSize);
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
  capacity_ = capacity;
}

LineReader::~LineReader() { Close(); }

void LineReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  eof_ = true;
  pos_ = len_ = 0;
}

bool LineReader::Fill() {
  while (pos_ == len_) {
    if (eof_) return false;
    errno = 0;
    len_ = std::fread(buffer_.get(), 1, capacity_, file_);
    pos_ = 0;
    if (len_ == 0) {
      if (std::ferror(file_)) throw FileError(DescribeFileFailure("Cannot read", path_, errno));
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
  const std::size_t avail = len_ - pos_;
  const auto* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
  std::size_t size = lf != nullptr ? static_cast<std::size_t>(lf - start) : avail;
  const auto* cr = static_cast<const char*>(std::memchr(start, '\r', size));
  if (cr != nullptr) size = static_cast<std::size_t>(cr - start);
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
  if (!stopped_ || file_ == nullptr) return false;
  auto isText = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != kEndOfInput; };
  if (std::any_of(buffer_.get() + endOfInput_ + 1, buffer_.get() + len_, isText)) return true;
  while (true) {
    errno = 0;
    const std::size_t read = std::fread(buffer_.get(), 1, capacity_, file_);
    if (read == 0) {
      if (std::ferror(file_)) throw FileError(DescribeFileFailure("Cannot read", path_, errno));
      return false;
    }
    if (std::any_of(buffer_.get(), buffer_.get() + read, isText)) return true;
  }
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

std::int64_t LineReader::CountRemainingLines() {
  std::int64_t ends = 0;
  bool open = inLine_;  // characters have come since the last line end
  char previous = 0;
  while (!stopped_ && Fill()) {
    const char* start = buffer_.get() + pos_;
    std::size_t size = len_ - pos_;
    if (endOfInput_ < len_) {
      size = endOfInput_ - pos_;
      stopped_ = true;
    }
    if (size == 0) break;
    // A CR ends a line, and so does an LF that no CR stands right before.
    ends += (start[0] == '\r') + (start[0] == '\n' && previous != '\r') + CountLineEndsAfterFirst(start, size);
    previous = start[size - 1];
    open = previous != '\r' && previous != '\n';
    pos_ += size;
  }
  inLine_ = false;
  return ends + (open ? 1 : 0);
}

LineWriter::LineWriter(std::string path) : path_(std::move(path)), target_(FollowLinks(path_)) {
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) Fail("Cannot create", EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or a FIFO holds no file that could be lost; it is written into as it is.
    errno = 0;
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) Fail("Cannot create", errno);
  } else {
    if (exists) keptMode_ = existing.st_mode & 07777;
    std::string name;
    errno = 0;
    const int descriptor = CreateUniqueFile(TemporaryPrefixFor(target_), name);
    if (descriptor < 0) Fail("Cannot create", errno);
    temporary_ = std::move(name);
    file_ = ::fdopen(descriptor, "wb");
    if (file_ == nullptr) {
      const int error = errno;
      ::close(descriptor);
      Fail("Cannot create", error);
    }
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the writer gathers lines in its own buffer
}

LineWriter::~LineWriter() { Discard(); }

void LineWriter::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  pending_.clear();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void LineWriter::Fail(std::string_view action, int error) {
  Discard();
  throw FileError(DescribeFileFailure(action, path_, error));
}

void LineWriter::Flush() {
  errno = 0;
  const std::size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
  if (written != pending_.size()) Fail("Cannot write", errno);
  pending_.clear();
}

void LineWriter::WriteLine(std::string_view text) {
  if (file_ == nullptr) throw FileError(DescribeFileFailure("Cannot write", path_, EBADF));
  pending_.append(text);
  pending_.append("\r\n", 2);
  if (pending_.size() >= kBufferSize) Flush();
}

void LineWriter::Commit() {
  if (file_ == nullptr) return;
  Flush();
  if (keptMode_ && ::fchmod(::fileno(file_), static_cast<mode_t>(*keptMode_)) != 0) Fail("Cannot write", errno);
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) Fail("Cannot write", errno);
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("Cannot replace", errno);
  temporary_.clear();
}

}  // namespace tarvelo
