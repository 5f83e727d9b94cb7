#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <csignal>
#include <pthread.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "files/FileChecks.h"
#include "files/FilePaths.h"
#include "files/PathSlots.h"
#include "text/Text.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

// The file layer on POSIX systems: the operating system's calls, which no other engine file makes
// (WindowsFiles.cpp is the same room on Windows).

namespace tarvelo {
namespace {

std::error_code CodeOf(int error) { return {error, std::generic_category()}; }

// The file `path` leads to: symbolic links followed, the last one even when what it names is missing.
constexpr int kMostLinks = 40;  // as the kernel allows before ELOOP

// Calls `visit(link, owner)` for each symbolic link on the way from `path` to its file, and returns
// the file: the last link is followed even when what it names is missing.
template <typename Visit>
std::string WalkLinks(std::string path, Visit&& visit) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    if (!visit(path, status.st_uid)) break;
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = link.is_absolute() ? link.string() : (std::filesystem::path(path).parent_path() / link).string();
  }
  return path;
}

// The most digits of a descriptor's number that a path /dev/fd/N or /proc/self/fd/N is read for.
constexpr std::size_t kDescriptorDigits = 6;

// The descriptor of an open stream that `path` names: "-" (standard output), /dev/stdout,
// /dev/stderr, /dev/fd/N or /proc/self/fd/N.
std::optional<int> OpenStreamNamed(const std::string& path) {
  if (path == "-" || path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size() || path.size() > prefix.size() + kDescriptorDigits) continue;
    const std::string_view number = std::string_view(path).substr(prefix.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const int descriptor = std::stoi(std::string(number));
    if (::fcntl(descriptor, F_GETFD) >= 0) return descriptor;
  }
  return std::nullopt;
}

bool OwnedByUserOrRoot(unsigned owner) { return owner == ::geteuid() || owner == 0; }

// The file `path` leads to: symbolic links followed; throws FileError `operation` for a link of
// another user.
std::string FollowLinks(const std::string& path, const char* operation) {
  return WalkLinks(path, [&](const std::string& link, unsigned owner) {
    if (!OwnedByUserOrRoot(owner)) {
      throw FileError(operation, link, std::make_error_code(std::errc::permission_denied), ForeignLinkMessage(link));
    }
    return true;
  });
}

// The refusal of a kept file at `path` that is no regular file but what `mode` says.
[[noreturn]] void RefuseKeptFile(const char* operation, const std::string& path, mode_t mode) {
  const char* kind = "something";
  if (S_ISDIR(mode)) kind = "a folder";
  if (S_ISFIFO(mode)) kind = "a FIFO";
  if (S_ISSOCK(mode)) kind = "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "a device";
  throw FileError(operation, path, CodeOf(EINVAL), "\"" + Printable(path) + "\" is " + kind + ", not a regular file!");
}

// TemporaryPrefix for `target`, as long a name as its folder allows.
std::string TemporaryPrefixFor(const std::string& target) {
  const std::string folder = target.substr(0, FileNameStart(target));
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return TemporaryPrefix(target, limit > 0 ? static_cast<std::size_t>(limit) : kLongestFileName);
}

// Creates a new file named `prefix` and kUniqueNameLetters characters no file beside it has, as a
// plain create only its owner may read and write (0600): nobody else sees the log while it is
// written. Its descriptor, or -1 with errno set.
int CreateUniqueFile(const std::string& prefix, std::string& name) {
  for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
    name = UniqueName(prefix);
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// The permission bits a plain create gives a new file: 0666 less the umask. Read from the kernel's
// status of the process, as changing the umask to read it would be seen by other threads.
unsigned NewFileMode() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  unsigned umask = 022;
  if (status != nullptr) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::sscanf(line, "Umask: %o", &umask) == 1) break;
    }
    std::fclose(status);
  }
  return 0666 & ~umask;
}

// Gives the file open at `descriptor` the extended attributes (POSIX ACLs among them) of the file at
// `path`, as far as the system allows; a refusal is no failure.
void CopyExtendedAttributes(const std::string& path, int descriptor) {
  const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t listed = ::listxattr(path.c_str(), names.data(), names.size());
  if (listed <= 0) return;
  names.resize(static_cast<std::size_t>(listed));
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    const ssize_t valueSize = ::getxattr(path.c_str(), name, nullptr, 0);
    if (valueSize < 0) continue;
    std::string value(static_cast<std::size_t>(valueSize), '\0');
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) ::fsetxattr(descriptor, name, value.data(), static_cast<std::size_t>(got), 0);
  }
}

PathSlots<char> temporaryFiles;

extern "C" void RemoveTemporaryFilesAndEnd(int signal) {
  temporaryFiles.ForEach([](const char* path) { ::unlink(path); });
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

std::filesystem::path NativePath(const std::string& path) { return path; }

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryFilesAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::sigaction(signal, &action, nullptr);
}

std::optional<std::string> LinkOfAnotherUser(const std::string& path) {
  std::optional<std::string> foreign;
  WalkLinks(path, [&](const std::string& link, unsigned owner) {
    if (OwnedByUserOrRoot(owner)) return true;
    foreign = link;
    return false;
  });
  return foreign;
}

FileSource::FileSource(std::string path, FileUse use) : path_(std::move(path)) {
  if (use == FileUse::Kept) FollowLinks(path_, "Cannot open");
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
    if (error == EINVAL && use == FileUse::Kept) RefuseKeptFile("Cannot open", path_, status.st_mode);
    if (error == EINVAL) {
      throw FileError("Cannot open", path_, CodeOf(error), "File \"" + Printable(path_) + "\" is not a regular file!");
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

FileSink::FileSink(std::string path, FileUse use) : path_(std::move(path)) {
  // A stream the program already has open is written into as it is: nothing truncated, appended to
  // where it appends.
  if (const std::optional<int> stream = use == FileUse::Log ? OpenStreamNamed(path_) : std::nullopt) {
    const int descriptor = ::fcntl(*stream, F_DUPFD_CLOEXEC, 3);
    if (descriptor < 0) Fail("Cannot create", errno);
    Adopt(descriptor);
    return;
  }
  target_ = FollowLinks(path_, "Cannot create");
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && use == FileUse::Kept && !S_ISREG(existing.st_mode)) RefuseKeptFile("Cannot create", path_, existing.st_mode);
  if (exists && S_ISDIR(existing.st_mode)) Fail("Cannot create", EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device or a FIFO holds no file that could be lost; it is written into as it is. A FIFO that
    // nobody reads is refused rather than waited for.
    const int descriptor = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && errno == ENXIO) {
      throw FileError("Cannot create", path_, CodeOf(ENXIO),
                      "Nothing reads from \"" + Printable(path_) + "\"; start the program that reads it first.");
    }
    if (descriptor < 0) Fail("Cannot create", errno);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    Adopt(descriptor);
  } else {
    if (exists) {
      // The replaced file's permissions, less setuid, setgid and sticky, and its owner and group.
      keptMode_ = existing.st_mode & 0777;
      keptOwner_ = existing.st_uid;
      keptGroup_ = existing.st_gid;
    }
    std::string name;
    // The file is known to the signal handler from the moment it exists: the signals that remove it
    // wait while it is created and noted.
    sigset_t removing, before;
    sigemptyset(&removing);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&removing, signal);
    pthread_sigmask(SIG_BLOCK, &removing, &before);
    errno = 0;
    const int descriptor = CreateUniqueFile(TemporaryPrefixFor(target_), name);
    const int error = errno;
    if (descriptor >= 0) {
      temporary_ = std::move(name);
      signalSlot_ = temporaryFiles.Note(temporary_);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (descriptor < 0) Fail("Cannot create", error);
    Adopt(descriptor);
  }
}

void FileSink::Adopt(int descriptor) {
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    Fail("Cannot create", error);
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the bytes come in large pieces already
}

void FileSink::Discard() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  temporaryFiles.Forget(signalSlot_);
  signalSlot_ = -1;
}

void FileSink::Fail(const char* operation, int error) { Fail(operation, CodeOf(error)); }

void FileSink::Write(std::string_view bytes) {
  if (file_ == nullptr) throw FileError("Cannot write", path_, std::make_error_code(std::errc::bad_file_descriptor));
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("Cannot write", errno);
}

void FileSink::Commit() {
  if (file_ == nullptr) return;
  if (!temporary_.empty()) {
    const int descriptor = ::fileno(file_);
    if (keptOwner_) {
      // Where the system allows: a user who may not give a file away keeps it as his own.
      (void)!::fchown(descriptor, *keptOwner_, *keptGroup_);
      CopyExtendedAttributes(target_, descriptor);
    }
    const unsigned mode = keptMode_.value_or(NewFileMode());
    if (::fchmod(descriptor, static_cast<mode_t>(mode)) != 0) Fail("Cannot write", errno);
    // On disk before it takes the older file's place, so that a power cut leaves one or the other.
    if (::fsync(descriptor) != 0) Fail("Cannot write", errno);
  }
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) Fail("Cannot write", errno);
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("Cannot replace", errno);
  temporary_.clear();
  temporaryFiles.Forget(signalSlot_);
  signalSlot_ = -1;
  const std::size_t start = FileNameStart(target_);
  const std::string folder = start == 0 ? "." : start == 1 ? "/" : target_.substr(0, start - 1);
  if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
    (void)::fsync(directory);  // the rename itself on disk; the file is in place whatever this says
    ::close(directory);
  }
}

}  // namespace tarvelo
