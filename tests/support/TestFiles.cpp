#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "Platform.h"

namespace tarvelo::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("tarvelo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << file;
  return file.string();
}

std::string InFolder(std::string text, const TempDir& folder) {
  for (std::size_t at; (at = text.find("{dir}/")) != std::string::npos;) text.replace(at, 6, (folder.path() / "").string());
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, folder.path().string());
  return text;
}

void MakeFifo(const std::string& path) {
#ifdef _WIN32
  (void)path;
  TARVELO_SKIP_ON_WINDOWS("FIFOs");
#else
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
#endif
}

void MakeDeviceNode(const std::string& path) {
#ifdef _WIN32
  (void)path;
  TARVELO_SKIP_ON_WINDOWS("device nodes");
#else
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << path;
#endif
}

void GiveLinkTo(const std::string& path, unsigned owner) {
#ifdef _WIN32
  (void)path;
  (void)owner;
  TARVELO_SKIP_ON_WINDOWS("links of other users");
#else
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
#endif
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FolderContents(const std::filesystem::path& folder) {
  std::vector<std::string> contents;
  for (const std::string& name : FileNames(folder)) {
    const auto status = std::filesystem::symlink_status(folder / name);
    // Joined by append: GCC 12 for MinGW takes ":" + a string for an overlapping copy (-Wrestrict).
    std::string entry = name;
    entry.append(":").append(std::to_string(static_cast<int>(status.type())));
    if (status.type() == std::filesystem::file_type::symlink) {
      entry.append(":").append(std::filesystem::read_symlink(folder / name).string());
    }
    if (status.type() == std::filesystem::file_type::regular) {
      std::ifstream in(folder / name, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      entry.append(":").append(std::to_string(std::filesystem::file_size(folder / name))).append(":").append(bytes.str());
    }
    contents.push_back(entry);
  }
  return contents;
}

std::filesystem::path DataFile(const std::string& name) { return std::filesystem::path(TARVELO_TEST_DATA) / name; }

}  // namespace tarvelo::test
