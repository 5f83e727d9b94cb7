// The file layer on Windows: UTF-8 paths and a Cabrillo file another program holds open.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <windows.h>

#include "TestFiles.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

namespace tarvelo {
namespace {

using test::FileNames;
using test::ReadBytes;
using test::TempDir;

// `path` as UTF-8, as front ends hand paths to the engine.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(WindowsFilesTest, PathsInAnyScriptAreReadAndWritten) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Łódź");
  std::filesystem::create_directory(folder);
  const std::string output = Utf8(folder / std::filesystem::path(u8"Żółw.log"));
  FileSink sink(output);
  sink.Write("START-OF-LOG: 3.0\r\n");
  sink.Commit();
  EXPECT_EQ(FileNames(folder).size(), 1u);
  FileSource source(output);
  char buffer[64];
  EXPECT_EQ(std::string(buffer, source.Read(buffer)), "START-OF-LOG: 3.0\r\n");
}

// Opens `path` as a viewer does that lets others read but not delete or replace it.
HANDLE HoldOpen(const std::filesystem::path& path) {
  return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

TEST(WindowsFilesTest, ATargetHeldOpenForAMomentIsReplacedWhenItIsFreed) {
  TempDir dir;
  const std::string path = dir.Write("x1y.log", "older");
  const HANDLE held = HoldOpen(path);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(held);
  });
  FileSink sink(path);
  sink.Write("newer");
  sink.Commit();
  release.join();
  EXPECT_EQ(ReadBytes(path), "newer");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"x1y.log"});
}

TEST(WindowsFilesTest, ATargetHeldOpenFailsNamingTheFileAndKeepsIt) {
  TempDir dir;
  const std::string path = dir.Write("x1y.log", "older");
  const HANDLE held = HoldOpen(path);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  FileSink sink(path);
  sink.Write("newer");
  try {
    sink.Commit();
    ADD_FAILURE() << "replaced a file held open";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Operation(), "Cannot replace");
    EXPECT_EQ(std::string(error.what()),
              "Cannot replace \"" + path + "\": another program has it open. Close it there and convert again.");
  }
  ::CloseHandle(held);
  EXPECT_EQ(ReadBytes(path), "older");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"x1y.log"});
}

// NUL as Windows names it: alone, in a folder, with an extension; written into, with no file made.
TEST(WindowsFilesTest, ADeviceNameIsWrittenIntoAsTheDevice) {
  TempDir dir;
  for (const std::string& name : {std::string("NUL"), Utf8(dir.path() / "nul"), Utf8(dir.path() / "Nul.log"),
                                 Utf8(dir.path() / "nul .txt")}) {
    SCOPED_TRACE(name);
    FileSink sink(name);
    sink.Write("START-OF-LOG: 3.0\r\n");
    sink.Commit();
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tarvelo
