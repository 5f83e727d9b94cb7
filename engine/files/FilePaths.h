#pragma once
// Paths as the file layer takes them: UTF-8 text (on POSIX systems, bytes as they are), split and
// turned into the system's own form here alone.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvelo {

// The characters that end a folder in a path: on Windows also "\" and a drive's ":".
#ifdef _WIN32
inline constexpr std::string_view kFolderEnds = "/\\:";
#else
inline constexpr std::string_view kFolderEnds = "/";
#endif

// Where the file's own name starts in `path`: after its folder, or 0 for a name alone.
std::size_t FileNameStart(std::string_view path);

// Whether Windows keeps the file name `name` (a path's last part, UTF-8) for a device: CON, PRN, AUX,
// NUL, COM1-COM9 or LPT1-LPT9 (the digit also a superscript 1, 2 or 3), in any letter case, alone or
// before an extension, as Windows reads a name: blanks and full stops at its end left off, and blanks
// before the extension.
bool IsWindowsDeviceName(std::string_view name);

// `path` for std::filesystem: on Windows the UTF-8 text as a wide path, elsewhere the bytes.
std::filesystem::path NativePath(const std::string& path);

// The longest file name, in bytes, that a folder is taken to allow when its system does not say.
inline constexpr std::size_t kLongestFileName = 255;

// The letters or digits that UniqueName draws at random.
inline constexpr std::size_t kUniqueNameLetters = 6;

// The name of a temporary file beside `target` without its last kUniqueNameLetters characters:
// ".<name>.", the name shortened (at a character's start) when the whole would be longer than
// `longestName` bytes.
std::string TemporaryPrefix(std::string_view target, std::size_t longestName);

// `prefix` and kUniqueNameLetters letters or digits drawn at random; a file so named is tried
// kUniqueNameAttempts times before "File exists" is the failure.
std::string UniqueName(const std::string& prefix);
inline constexpr int kUniqueNameAttempts = 100;

}  // namespace tarvelo
