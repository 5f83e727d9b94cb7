/*
 * Holds the path and name rules both systems share, the errors of the file layer and the parts of
 * the sink and the memory source that need no system call. A sink asks TemporaryPrefix for the
 * start of a name beside its target, and UniqueName completes it for each attempt at creating the
 * file. Failures of a sink go through Fail, which cleans up before it throws.
 */
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include "files/FileChecks.h"
#include "files/FilePaths.h"
#include "text/Text.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

// What the file layer does alike on every system; the system's calls are in PosixFiles.cpp and
// WindowsFiles.cpp.

namespace tarvelo {

// The path's length when it ends in a folder end, so the name is then empty.
std::size_t FileNameStart(std::string_view path) {
  const std::size_t end = path.find_last_of(kFolderEnds);
  return end == std::string_view::npos ? 0 : end + 1;
}

bool IsWindowsDeviceName(std::string_view name) {
  static constexpr std::string_view kDevices[] = {"AUX", "CON", "NUL", "PRN"};
  static constexpr std::string_view kNumbered[] = {"COM", "LPT"};
  static constexpr std::string_view kSuperscripts[] = {"\u00b9", "\u00b2", "\u00b3"};
  const auto trimEnd = [](std::string_view text, std::string_view characters) {
    const std::size_t end = text.find_last_not_of(characters);
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  };
  name = trimEnd(name, " .");
  // Only what stands before the first dot or colon counts: "nul .txt" is cut to "nul " and then to
  // "nul", a device.
  name = trimEnd(name.substr(0, name.find_first_of(".:")), " ");
  const auto named = [&](std::string_view device) { return EqualNoCase(name, device); };
  if (std::any_of(std::begin(kDevices), std::end(kDevices), named)) return true;
  for (const std::string_view device : kNumbered) {
    if (name.size() < device.size() || !EqualNoCase(name.substr(0, device.size()), device)) continue;
    const std::string_view number = name.substr(device.size());
    // The first matching prefix decides, as no name starts with both; "COM" alone or "COM10" is no
    // device.
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
           std::find(std::begin(kSuperscripts), std::end(kSuperscripts), number) != std::end(kSuperscripts);
  }
  return false;
}

std::string TemporaryPrefix(std::string_view target, std::size_t longestName) {
  const std::size_t start = FileNameStart(target);
  std::string_view name = target.substr(start);
  constexpr std::size_t kAround = 1 + 1 + kUniqueNameLetters;  // "." before, "." and the drawn letters after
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
  // The counter varies the bits from call to call even if random_device repeats itself.
  std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random() ^ (counter++ * 0x9E3779B97F4A7C15u);
  std::string name = prefix;
  // Takes base-62 digits, lowest first: bits of 63 give "BB", then "A" for each letter left.
  for (std::size_t i = 0; i < kUniqueNameLetters; ++i, bits /= kCharacters.size()) {
    name += kCharacters[bits % kCharacters.size()];
  }
  return name;
}

std::string ForeignLinkMessage(const std::string& link) {
  std::string message(1, '"');
  return message.append(Printable(link)).append("\" is a link owned by another user; not followed!");
}

FileError::FileError(std::string operation, std::string path, std::error_code code)
    : std::system_error(code), operation_(std::move(operation)), path_(std::move(path)) {
  // A zero code comes from a failure that left errno at 0.
  message_ = operation_ + " \"" + Printable(path_) + "\": " + (code ? code.message() : std::string("unknown error"));
}

FileError::FileError(std::string operation, std::string path, std::error_code code, std::string message)
    : std::system_error(code), operation_(std::move(operation)), path_(std::move(path)), message_(std::move(message)) {}

// After a successful Commit nothing is left to discard; otherwise the temporary file goes and the
// target stays as it was.
FileSink::~FileSink() { Discard(); }

void FileSink::Fail(const char* operation, std::error_code error) {
  // The constructors fail through here too, and no destructor runs for a half-built sink.
  Discard();
  if (path_ != "-") throw FileError(operation, path_, error);
  // "-" is no file's name here: whatever failed, standard output could not be written.
  throw FileError(operation, path_, error,
                  "Cannot write to standard output: " + (error ? error.message() : std::string("unknown error")));
}

std::size_t MemorySource::Read(std::span<char> buffer) {
  // at_ never passes the end, so the subtraction cannot wrap; 0 means the end or an empty buffer.
  const std::size_t size = std::min(buffer.size(), bytes_.size() - at_);
  if (size != 0) std::memcpy(buffer.data(), bytes_.data() + at_, size);
  at_ += size;
  return size;
}

}  // namespace tarvelo
