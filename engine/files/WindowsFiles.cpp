#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "files/FileChecks.h"
#include "files/FilePaths.h"
#include "files/PathSlots.h"
#include "text/Text.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

// The file layer on Windows: the operating system's calls, which no other engine file makes
// (PosixFiles.cpp is the same room elsewhere). Paths arrive as UTF-8 and meet the system as wide
// text; files are opened in binary mode, so no byte is changed on its way.

namespace tarvelo {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// The error code of a system call's failure: as the C library names it where it has a name for
// it, so that messages read as they do on other systems.
std::error_code CodeOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::invalid_argument);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    default:
      return {static_cast<int>(error), std::system_category()};
  }
}

std::error_code LastError() { return CodeOf(::GetLastError()); }

// How long a Cabrillo file that another program holds open (a viewer, a virus scanner) is waited
// for before the replacement fails.
constexpr auto kHeldOpenWait = std::chrono::seconds(2);
constexpr auto kHeldOpenRetry = std::chrono::milliseconds(50);

// The most bytes one ReadFile or WriteFile call is given.
constexpr DWORD kMostPerCall = DWORD{1} << 30;

// A file time's steps of 100 nanoseconds.
constexpr std::int64_t kStepsPerSecond = 10'000'000;
constexpr std::int64_t kNanosecondsPerStep = 100;

bool HeldOpenError(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Whether another program has `path` open in a way that keeps it from being replaced.
bool HeldOpen(const std::wstring& path) {
  const HANDLE probe = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

PathSlots<wchar_t> temporaryFiles;

// Removes the files and lets the event end the program as it would. The temporary files are open
// for deleting while they are written, so they go even before the program has closed them.
BOOL WINAPI RemoveTemporaryFilesAndEnd(DWORD) {
  temporaryFiles.ForEach([](const wchar_t* path) { ::DeleteFileW(path); });
  return FALSE;
}

struct FileState {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // in 100-nanosecond steps
  bool regular = false;
};

bool StateOf(HANDLE file, FileState& state) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) return false;
  state.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
  state.modified = static_cast<std::int64_t>((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
                                             information.ftLastWriteTime.dwLowDateTime);
  state.regular = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                  ::GetFileType(file) == FILE_TYPE_DISK;
  return true;
}

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor)); }

}  // namespace

std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(Wide(path)); }

// Links on Windows are made by administrators alone: there is no other user's link to refuse.
std::optional<std::string> LinkOfAnotherUser(const std::string&) { return std::nullopt; }

void RemoveTemporaryFilesOnSignals() { ::SetConsoleCtrlHandler(RemoveTemporaryFilesAndEnd, TRUE); }

// Links on Windows are made by administrators alone, and a file that is no regular one is refused
// either way: a kept file is read as a log is.
FileSource::FileSource(std::string path, FileUse) : path_(std::move(path)) {
  const HANDLE file = ::CreateFileW(Wide(path_).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const std::error_code error = LastError();
    const DWORD attributes = ::GetFileAttributesW(Wide(path_).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw FileError("Cannot open", path_, std::make_error_code(std::errc::invalid_argument),
                      "File \"" + Printable(path_) + "\" is not a regular file!");
    }
    throw FileError("Cannot open", path_, error);
  }
  FileState state;
  if (!StateOf(file, state) || !state.regular) {
    const std::error_code error = state.regular ? LastError() : std::make_error_code(std::errc::invalid_argument);
    ::CloseHandle(file);
    if (!state.regular) {
      throw FileError("Cannot open", path_, error, "File \"" + Printable(path_) + "\" is not a regular file!");
    }
    throw FileError("Cannot open", path_, error);
  }
  descriptor_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor_ < 0) {
    ::CloseHandle(file);
    throw FileError("Cannot open", path_, std::make_error_code(std::errc::too_many_files_open));
  }
  size_ = state.size;
  modifiedSeconds_ = state.modified / kStepsPerSecond;
  modifiedNanoseconds_ = state.modified % kStepsPerSecond * kNanosecondsPerStep;
}

FileSource::~FileSource() { ::_close(descriptor_); }

std::size_t FileSource::Read(std::span<char> buffer) {
  if (read_ >= size_) {
    CheckUnchanged();
    return 0;
  }
  const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>({buffer.size(), size_ - read_, kMostPerCall}));
  DWORD got = 0;
  if (!::ReadFile(HandleOf(descriptor_), buffer.data(), wanted, &got, nullptr)) {
    throw FileError("Cannot read", path_, LastError());
  }
  if (got == 0) CheckUnchanged();  // shorter than when it was opened
  read_ += got;
  return got;
}

void FileSource::CheckUnchanged() const {
  FileState state;
  const bool same = StateOf(HandleOf(descriptor_), state) && state.size == size_ &&
                    state.modified == modifiedSeconds_ * kStepsPerSecond + modifiedNanoseconds_ / kNanosecondsPerStep;
  if (!same || read_ < size_) {
    throw FileError("Cannot read", path_, std::make_error_code(std::errc::resource_unavailable_try_again),
                    "The ADIF file changed while it was read; convert it again.");
  }
}

FileSink::FileSink(std::string path, FileUse use) : path_(std::move(path)) {
  // Standard output is written into as it is, in binary mode: the file's CR LF stay as they are.
  if (path_ == "-" && use == FileUse::Log) {
    const int descriptor = ::_dup(::_fileno(stdout));
    if (descriptor < 0) Fail("Cannot create", errno);
    ::_setmode(descriptor, _O_BINARY);
    Adopt(descriptor);
    return;
  }
  target_ = path_;
  // A device is written into as it is, as /dev/null is elsewhere; a device's name that opens none
  // (a system that keeps such names for files) is a file's like any other.
  if (IsWindowsDeviceName(std::string_view(path_).substr(FileNameStart(path_)))) {
    const HANDLE device = ::CreateFileW(Wide(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = device == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    if (device != INVALID_HANDLE_VALUE && ::GetFileType(device) != FILE_TYPE_DISK) {
      const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(device), _O_WRONLY | _O_BINARY);
      if (descriptor < 0) {
        ::CloseHandle(device);
        Fail("Cannot create", EMFILE);
      }
      Adopt(descriptor);
      return;
    }
    if (device != INVALID_HANDLE_VALUE) ::CloseHandle(device);
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) Fail("Cannot create", CodeOf(error));
  }
  const DWORD attributes = ::GetFileAttributesW(Wide(target_).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) Fail("Cannot create", EISDIR);

  const std::string prefix = TemporaryPrefix(target_, kLongestFileName);
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring name;
  for (int attempt = 0; attempt < kUniqueNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary_ = UniqueName(prefix);
    name = Wide(temporary_);
    // Open for deleting too, so that a console event can remove it while it is written.
    file = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    const std::error_code error = LastError();
    temporary_.clear();
    throw FileError("Cannot create", path_, error);
  }
  signalSlot_ = temporaryFiles.Note(name);
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(file);
    Fail("Cannot create", EMFILE);
  }
  Adopt(descriptor);
}

void FileSink::Adopt(int descriptor) {
  file_ = ::_fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::_close(descriptor);
    Fail("Cannot create", error);
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the bytes come in large pieces already
}

void FileSink::Discard() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::DeleteFileW(Wide(temporary_).c_str());
  temporary_.clear();
  temporaryFiles.Forget(signalSlot_);
  signalSlot_ = -1;
}

void FileSink::Fail(const char* operation, int error) { Fail(operation, {error, std::generic_category()}); }

void FileSink::Write(std::string_view bytes) {
  if (file_ == nullptr) throw FileError("Cannot write", path_, std::make_error_code(std::errc::bad_file_descriptor));
  // Straight to the system: the C library calls a full disk's short write "Invalid argument".
  const HANDLE handle = HandleOf(::_fileno(file_));
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMostPerCall));
    if (!::WriteFile(handle, bytes.data(), size, &wrote, nullptr)) Fail("Cannot write", LastError());
    if (wrote == 0) Fail("Cannot write", std::make_error_code(std::errc::no_space_on_device));
    bytes.remove_prefix(wrote);
  }
}

void FileSink::Commit() {
  if (file_ == nullptr) return;
  // On disk before it takes the older file's place, so that a power cut leaves one or the other.
  if (!temporary_.empty() && !::FlushFileBuffers(HandleOf(::_fileno(file_)))) {
    const std::error_code error = LastError();
    Discard();
    throw FileError("Cannot write", path_, error);
  }
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) Fail("Cannot write", errno);
  if (temporary_.empty()) return;

  const std::wstring from = Wide(temporary_);
  const std::wstring to = Wide(target_);
  const auto giveUp = std::chrono::steady_clock::now() + kHeldOpenWait;
  while (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    if (HeldOpenError(error) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(kHeldOpenRetry);
      continue;
    }
    const bool heldOpen = HeldOpenError(error) && HeldOpen(to);
    Discard();
    if (heldOpen) {
      throw FileError("Cannot replace", path_, CodeOf(error),
                      "Cannot replace \"" + Printable(path_) +
                          "\": another program has it open. Close it there and convert again.");
    }
    throw FileError("Cannot replace", path_, CodeOf(error));
  }
  temporary_.clear();
  temporaryFiles.Forget(signalSlot_);
  signalSlot_ = -1;
}

}  // namespace tarvelo
