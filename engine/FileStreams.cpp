#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include "FileChecks.h"
#include "FilePaths.h"
#include "Text.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

// What the file layer does alike on every system; the system's calls are in PosixFiles.cpp and
// WindowsFiles.cpp.

namespace tarvelo {

std::size_t FileNameStart(std::string_view path) {
  const std::size_t end = path.find_last_of(kFolderEnds);
  return end == std::string_view::npos ? 0 : end + 1;
}

std::string TemporaryPrefix(std::string_view target, std::size_t longestName) {
  const std::size_t start = FileNameStart(target);
  std::string_view name = target.substr(start);
  constexpr std::size_t kAround = 1 + 1 + 6;  // "." before, "." and six characters after
  if (name.size() + kAround > longestName) {
    std::size_t size = longestName - kAround;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;  // inside a UTF-8 character
    name = name.substr(0, size);
  }
  std::string prefix(target.substr(0, start));
  return prefix.append(".").append(name).append(".");
}

std::string UniqueName(const std::string& prefix) {
  static constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::random_device random;
  std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random() ^ (counter++ * 0x9E3779B97F4A7C15u);
  std::string name = prefix;
  for (int i = 0; i < 6; ++i, bits /= kCharacters.size()) name += kCharacters[bits % kCharacters.size()];
  return name;
}

std::string ForeignLinkMessage(const std::string& link) {
  std::string message(1, '"');
  return message.append(Printable(link)).append("\" is a link owned by another user; not followed!");
}

FileError::FileError(std::string operation, std::string path, std::error_code code)
    : std::system_error(code), operation_(std::move(operation)), path_(std::move(path)) {
  message_ = operation_ + " \"" + Printable(path_) + "\": " + (code ? code.message() : std::string("unknown error"));
}

FileError::FileError(std::string operation, std::string path, std::error_code code, std::string message)
    : std::system_error(code), operation_(std::move(operation)), path_(std::move(path)), message_(std::move(message)) {}

FileSink::~FileSink() { Discard(); }

void FileSink::Write(std::string_view bytes) {
  if (file_ == nullptr) throw FileError("Cannot write", path_, std::make_error_code(std::errc::bad_file_descriptor));
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("Cannot write", errno);
}

std::size_t MemorySource::Read(std::span<char> buffer) {
  const std::size_t size = std::min(buffer.size(), bytes_.size() - at_);
  if (size != 0) std::memcpy(buffer.data(), bytes_.data() + at_, size);
  at_ += size;
  return size;
}

}  // namespace tarvelo
