#pragma once
// Temporary folders and whole-file reads for tests.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::test {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `name` inside the folder and returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// `text` with "{dir}" standing for `folder` (and "{dir}/" for the folder and the system's separator).
std::string InFolder(std::string text, const TempDir& folder);

// Makes a FIFO at `path`, failing the test when it cannot; on Windows, which has none, skips the test
// (a caller that goes on checks IsSkipped()).
void MakeFifo(const std::string& path);

// Makes a character device node at `path` with the numbers of /dev/null, so that nothing is lost
// when a fault writes into it. Only root may: elsewhere, and on Windows, skips the test (a caller
// that goes on checks IsSkipped()).
void MakeDeviceNode(const std::string& path);

// Gives the symbolic link at `path` (not what it leads to) to the user `owner`. Only root may:
// elsewhere, and on Windows, skips the test (a caller that goes on checks IsSkipped()).
void GiveLinkTo(const std::string& path, unsigned owner);

// The whole file's bytes; fails the test when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// The names of the entries of `folder`, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// The entries of `folder`, sorted, each as its name, its kind and, for a link, where it leads, for
// a regular file, its size and the bytes the test may read: what a refused write must leave as it was.
std::vector<std::string> FolderContents(const std::filesystem::path& folder);

// A file under tests/data.
std::filesystem::path DataFile(const std::string& name);

}  // namespace tarvelo::test
