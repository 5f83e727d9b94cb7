#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

// The file layer's room for the operating system's calls: every other engine file is plain C++.

namespace tarvelo {
namespace {

std::error_code CodeOf(int error) { return {error, std::generic_category()}; }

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

FileError::FileError(std::string operation, std::string path, std::error_code code)
    : std::system_error(code), operation_(std::move(operation)), path_(std::move(path)) {
  message_ = operation_ + " \"" + path_ + "\": " + (code ? code.message() : std::string("unknown error"));
}

FileError::FileError(std::string operation, std::string path, std::error_code code, std::string message)
    : std::system_error(code), operation_(std::move(operation)), path_(std::move(path)), message_(std::move(message)) {}

std::size_t MemorySource::Read(std::span<char> buffer) {
  const std::size_t size = std::min(buffer.size(), bytes_.size() - at_);
  if (size != 0) std::memcpy(buffer.data(), bytes_.data() + at_, size);
  at_ += size;
  return size;
}

FileSource::FileSource(std::string path) : path_(std::move(path)) {
  // Not waiting for a writer: a FIFO put where the file was must not hang the run.
  descriptor_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor_ < 0) throw FileError("Cannot open", path_, CodeOf(errno));
  struct stat status {};
  int error = ::fstat(descriptor_, &status) != 0 ? errno : 0;
  if (error == 0 && !S_ISREG(status.st_mode)) error = EINVAL;
  const int flags = error == 0 ? ::fcntl(descriptor_, F_GETFL) : -1;
  if (error == 0 && (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0)) error = errno;
  if (error != 0) {
    ::close(descriptor_);
    if (error == EINVAL) {
      throw FileError("Cannot open", path_, CodeOf(error), "File \"" + path_ + "\" is not a regular file!");
    }
    throw FileError("Cannot open", path_, CodeOf(error));
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
  modifiedSeconds_ = status.st_mtim.tv_sec;
  modifiedNanoseconds_ = status.st_mtim.tv_nsec;
}

FileSource::~FileSource() { ::close(descriptor_); }

std::size_t FileSource::Read(std::span<char> buffer) {
  if (read_ >= size_) {
    CheckUnchanged();
    return 0;
  }
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size_ - read_));
  ssize_t got;
  do {
    got = ::read(descriptor_, buffer.data(), wanted);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw FileError("Cannot read", path_, CodeOf(errno));
  if (got == 0) CheckUnchanged();  // shorter than when it was opened
  read_ += static_cast<std::uint64_t>(got);
  return static_cast<std::size_t>(got);
}

void FileSource::CheckUnchanged() const {
  struct stat status {};
  const bool same = ::fstat(descriptor_, &status) == 0 && static_cast<std::uint64_t>(status.st_size) == size_ &&
                    status.st_mtim.tv_sec == modifiedSeconds_ && status.st_mtim.tv_nsec == modifiedNanoseconds_;
  if (!same || read_ < size_) {
    throw FileError("Cannot read", path_, std::make_error_code(std::errc::resource_unavailable_try_again),
                    "The ADIF file changed while it was read; convert it again.");
  }
}

FileSink::FileSink(std::string path) : path_(std::move(path)), target_(FollowLinks(path_)) {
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
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the bytes come in large pieces already
}

FileSink::~FileSink() { Discard(); }

void FileSink::Discard() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void FileSink::Fail(const char* operation, int error) {
  Discard();
  throw FileError(operation, path_, CodeOf(error));
}

void FileSink::Write(std::string_view bytes) {
  if (file_ == nullptr) throw FileError("Cannot write", path_, CodeOf(EBADF));
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("Cannot write", errno);
}

void FileSink::Commit() {
  if (file_ == nullptr) return;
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
