#pragma once
// A file that cannot be opened, created, read, written or replaced.

#include <string>
#include <system_error>

namespace tarvelo {

// The failure keeps its cause: the operation ("Cannot open"), the path as given and the error
// code. what() is the sentence users read: `<operation> "<path>": <reason>` (the reason
// "unknown error" for a code of 0).
class FileError : public std::system_error {
 public:
  FileError(std::string operation, std::string path, std::error_code code);
  // The same cause with a sentence of its own for users.
  FileError(std::string operation, std::string path, std::error_code code, std::string message);

  const std::string& Operation() const { return operation_; }
  const std::string& Path() const { return path_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string operation_;
  std::string path_;
  std::string message_;
};

}  // namespace tarvelo
