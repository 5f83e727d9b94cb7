// The file layer: sources and sinks on real files, and failures that keep their cause.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>

#include <functional>

#include "files/FilePaths.h"
#include "Platform.h"
#include "TestFiles.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Streams.h"

namespace tarvelo {
namespace {

using test::FileNames;
using test::FolderContents;
using test::ReadBytes;
using test::TempDir;

// Runs `action`, which must throw FileError, and returns it.
template <typename Action>
FileError FailureOf(Action&& action) {
  // An exception of another type is not caught here and fails the test by itself.
  try {
    action();
  } catch (const FileError& error) {
    return error;
  }
  // Reached when the action returned normally. ADD_FAILURE records the failure without leaving the
  // function, so a value must still be returned.
  ADD_FAILURE() << "no FileError";
  return FileError("", "", {});
}

TEST(FileSourceTest, ReadsTheFileAndKnowsItsSize) {
  TempDir dir;
  FileSource source(dir.Write("in.adi", "0123456789"));
  EXPECT_EQ(source.Size(), 10u);
  char buffer[4];
  std::string read;
  // Read returns the number of bytes it placed in the buffer and 0 at the end. Ten bytes through a
  // buffer of four take at least three reads, for instance 4, 4 and 2; only the first n bytes are
  // appended, because the rest of the buffer still holds older text.
  for (std::size_t n; (n = source.Read(buffer)) != 0;) read.append(buffer, n);
  EXPECT_EQ(read, "0123456789");
}

struct SourceFailureCase {
  std::string name;
  std::string file;  // inside the test's folder; "" for the folder itself
  std::string operation;
  // Compared with the error's code by meaning, so the platform's own code number does not matter.
  std::errc error;
  std::string message;  // "{path}" for the path; empty: the operation, the path and the cause's text
};

class FileSourceFailureTest : public ::testing::TestWithParam<SourceFailureCase> {};

TEST_P(FileSourceFailureTest, NamesTheOperationTheFileAndTheCause) {
  TempDir dir;
  // Joining an empty name adds only a separator, so the Folder case opens the test's folder
  // itself.
  const std::string path = (dir.path() / GetParam().file).string();
  // Only this case has to make something: the folder exists already, and the missing file must
  // stay missing. A skip inside MakeFifo leaves only that helper, so the test has to ask
  // IsSkipped() and return by itself.
  if (GetParam().name == "Fifo") {
    test::MakeFifo(path);
    if (IsSkipped()) return;
  }
  // Opening and reading are both inside the action, so the failure may come from either; the
  // operation checked below tells which one it was.
  const FileError error = FailureOf([&] {
    FileSource source(path);
    char buffer[16];
    source.Read(buffer);
  });
  EXPECT_EQ(error.Operation(), GetParam().operation);
  EXPECT_EQ(error.Path(), path);
  EXPECT_EQ(error.code(), GetParam().error);
  std::string message = GetParam().message;
  // Six is the length of "{path}". Only the first one is replaced, so a message may name the path
  // once.
  if (const auto at = message.find("{path}"); at != std::string::npos) message.replace(at, 6, path);
  // The cause's text comes from the system and differs between platforms, so the default form is
  // built from the caught error's own code instead of being spelled out in the table.
  EXPECT_EQ(std::string(error.what()),
            message.empty() ? GetParam().operation + " \"" + path + "\": " + error.code().message() : message);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSourceFailureTest,
                         ::testing::Values(SourceFailureCase{"Missing", "absent.adi", "Cannot open",
                                                             std::errc::no_such_file_or_directory, ""},
                                           SourceFailureCase{"Folder", "", "Cannot open", std::errc::invalid_argument,
                                                             "File \"{path}\" is not a regular file!"},
                                           // A FIFO where the log was: refused at once, never waited for.
                                           SourceFailureCase{"Fifo", "swapped.adi", "Cannot open",
                                                             std::errc::invalid_argument,
                                                             "File \"{path}\" is not a regular file!"}),
                         [](const auto& info) { return info.param.name; });

struct ChangeCase {
  std::string name;
  std::function<void(const std::string& path)> change;  // made after the first piece was read
};

class SourceChangedTest : public ::testing::TestWithParam<ChangeCase> {};

// The change falls between two reads of one open source. The failure has to come from the reading
// itself, or a log mixed of two states would pass for a complete one.
TEST_P(SourceChangedTest, IsAFailureAtTheEndOfTheReading) {
  TempDir dir;
  // Far longer than the buffer: after the first 4096 bytes, 95904 are still unread when the file
  // changes.
  const std::string path = dir.Write("log.adi", std::string(100000, 'x'));
  FileSource source(path);
  std::vector<char> buffer(4096);
  ASSERT_EQ(source.Read(buffer), buffer.size());
  GetParam().change(path);
  // The loop reads on to the end. A source that simply returned 0 there would leave the loop
  // normally, and FailureOf would report the lack of an error.
  const FileError error = FailureOf([&] {
    while (source.Read(buffer) != 0) {
    }
  });
  EXPECT_EQ(std::string(error.what()), "The ADIF file changed while it was read; convert it again.");
  EXPECT_EQ(error.Path(), path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceChangedTest,
    ::testing::Values(ChangeCase{"Grown",
                                 [](const std::string& path) {
                                   // Appending leaves the first 100000 bytes as they were and
                                   // makes the file five bytes longer.
                                   std::FILE* file = std::fopen(path.c_str(), "ab");
                                   std::fputs("<EOR>", file);
                                   std::fclose(file);
                                 }},
                      ChangeCase{"Truncated", [](const std::string& path) { std::filesystem::resize_file(path, 50000); }},
                      ChangeCase{"Rewritten",
                                 [](const std::string& path) {
                                   // Opening with "r+b" keeps the file's length, and the byte
                                   // written over is one the source has already read. Neither the
                                   // size nor the text still to come shows this change.
                                   std::FILE* file = std::fopen(path.c_str(), "r+b");
                                   std::fputs("y", file);
                                   std::fclose(file);
                                   // Must follow fclose, which writes the buffered byte out and
                                   // would set the time to the present again. A whole year's step
                                   // shows however coarse the file system's clock is.
                                   std::filesystem::last_write_time(
                                       path, std::filesystem::last_write_time(path) + std::chrono::hours(24 * 365));
                                 }}),
    [](const auto& info) { return info.param.name; });

// An unchanged file ends without an error: with room for 64 bytes the first Read returns all ten,
// and the next returns 0.
TEST(FileSourceTest, ReadsAtMostTheSizeItHadWhenOpened) {
  TempDir dir;
  FileSource source(dir.Write("log.adi", "0123456789"));
  char buffer[64];
  EXPECT_EQ(source.Read(buffer), 10u);
  EXPECT_EQ(source.Read(buffer), 0u);
}

// The empty braces make an error_code of value 0, whose own text would usually speak of success,
// which is misleading in a message about a failure.
TEST(FileErrorTest, ACodeOfZeroReadsAsAnUnknownError) {
  EXPECT_EQ(std::string(FileError("Cannot write", "x.log", {}).what()), "Cannot write \"x.log\": unknown error");
}

// The new text goes to a second file in the same folder and takes the target's name at Commit, so
// until then a reader of the target finds the older text whole. The older text is the longer one,
// so a tail left behind by writing in place would show in the last comparison.
TEST(FileSinkTest, ReplacesTheFileOnlyWhenCommitted) {
  TempDir dir;
  const std::string path = dir.Write("out.log", "old text that is longer than the new one");
  {
    FileSink sink(path);
    sink.Write("START-OF-LOG: 3.0\r\n");
    EXPECT_EQ(ReadBytes(path), "old text that is longer than the new one");
    EXPECT_EQ(FileNames(dir.path()).size(), 2u);  // the temporary file beside it
    sink.Commit();
  }
  EXPECT_EQ(ReadBytes(path), "START-OF-LOG: 3.0\r\n");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"out.log"});
}

// A sink can end without Commit in two ways: by Discard, or by being destroyed, as happens when an
// exception unwinds past it. Both must leave the folder as it was.
TEST(FileSinkTest, ADiscardedOrAbandonedSinkLeavesTheOlderFileAndNoTemporaryOne) {
  TempDir dir;
  const std::string path = dir.Write("out.log", "older");
  {
    FileSink sink(path);
    sink.Write("new");
    sink.Discard();
    // Checked while the sink still lives, which shows that Discard itself removes the temporary
    // file and does not leave that to the destructor.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"out.log"});
  }
  {
    // Neither Commit nor Discard is called here, so the cleaning up is left to the end of the
    // block.
    FileSink sink(path);
    sink.Write("new");
  }
  EXPECT_EQ(ReadBytes(path), "older");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"out.log"});
}

TEST(FileSinkTest, AFileThatCannotBeCreatedNamesTheCause) {
  TempDir dir;
  const std::string path = (dir.path() / "no-such-folder" / "x.log").string();
  // Constructing the sink is enough to fail; nothing needs to be written first, so a bad output
  // folder is known before any conversion work is done.
  const FileError error = FailureOf([&] { FileSink sink(path); });
  EXPECT_EQ(error.Operation(), "Cannot create");
  EXPECT_EQ(error.Path(), path);
  EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
}

#ifndef _WIN32
TEST(FileSinkTest, AFullDeviceSaysItIsFull) {
  // On Linux this device can be opened, but each write to it fails for lack of space. The sink is
  // made outside FailureOf, so an error in opening it cannot be taken for the expected one, and
  // the error has to come from Write without waiting for Commit.
  FileSink sink("/dev/full");
  const FileError error = FailureOf([&] { sink.Write("START-OF-LOG: 3.0\r\n"); });
  EXPECT_EQ(std::string(error.what()), "Cannot write \"/dev/full\": No space left on device");
}
#endif

struct DeviceNameCase {
  std::string name;
  bool device;
};

class WindowsDeviceNameTest : public ::testing::TestWithParam<DeviceNameCase> {};

// The streamed name is quoted so that blanks at either end can be seen when a case fails.
TEST_P(WindowsDeviceNameTest, IsKnownAsWindowsReadsAName) {
  EXPECT_EQ(IsWindowsDeviceName(GetParam().name), GetParam().device) << '"' << GetParam().name << '"';
}

// The stem decides, in any letter case: what follows the first dot or colon does not count, nor do
// blanks at the stem's end. So "con .log" is cut to "con " and then to "con", a device, while "
// con" keeps its leading blank and is none. COM and LPT need exactly one digit from 1 to 9, or a
// superscript 1, 2 or 3; COM0 and COM10 are ordinary names.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsDeviceNameTest,
    ::testing::Values(DeviceNameCase{"CON", true}, DeviceNameCase{"con", true}, DeviceNameCase{"Nul", true},
                      DeviceNameCase{"PRN", true}, DeviceNameCase{"aux", true}, DeviceNameCase{"COM1", true},
                      DeviceNameCase{"com9", true}, DeviceNameCase{"LPT1", true}, DeviceNameCase{"lpt9", true},
                      DeviceNameCase{"COM\u00b9", true}, DeviceNameCase{"lpt\u00b3", true},
                      // With an extension, and with what Windows leaves off a name.
                      DeviceNameCase{"con.log", true}, DeviceNameCase{"NUL.tar.gz", true}, DeviceNameCase{"com2.", true},
                      DeviceNameCase{"con .log", true}, DeviceNameCase{"aux. ", true}, DeviceNameCase{"prn:x", true},
                      DeviceNameCase{"LPT\u00b2.txt", true},
                      // Names beside them.
                      DeviceNameCase{"", false}, DeviceNameCase{"CO", false}, DeviceNameCase{"CONS", false},
                      DeviceNameCase{"console.log", false}, DeviceNameCase{"COM", false}, DeviceNameCase{"COM0", false},
                      DeviceNameCase{"COM10", false}, DeviceNameCase{"LPT\u00b4", false}, DeviceNameCase{"COMx", false},
                      DeviceNameCase{".con", false}, DeviceNameCase{"x.con", false}, DeviceNameCase{"con_p.log", false},
                      DeviceNameCase{" con", false}),
    [](const auto& info) {
      // GoogleTest wants test names that are not empty, are unique and hold only letters, digits
      // or underscores, so the other characters are spelled out: "con.log" becomes "conDotlog".
      std::string name = info.param.name.empty() ? "Empty" : "";
      for (const char c : info.param.name) {
        // The cast is needed because isalnum is undefined for negative values, which the bytes of
        // a superscript digit can be where char is signed. Each such byte becomes an X, so "COM"
        // with a superscript one ends as "COMXX".
        name += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                : c == '.'                                   ? std::string("Dot")
                : c == ' '                                   ? std::string("Blank")
                : c == ':'                                   ? std::string("Colon")
                                                             : std::string("X");
      }
      return name;
    });

// What a file the program keeps for itself may be: the path as set up in the test's folder.
struct KeptCase {
  std::string name;
  // Makes what the path leads to and returns the path; may skip the test.
  std::function<std::string(const TempDir& dir)> make;
  // Also chooses the branch of the test: a case with a refusal is tried for reading and for
  // writing, and both must fail with this same text.
  std::string refusal;  // "{path}" for the path; empty: the file is read and replaced
};

class KeptFileTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptFileTest, IsReadAndReplacedOnlyAsARegularFileOrThroughTheUsersLinks) {
  TempDir dir;
  const std::string path = GetParam().make(dir);
  // A skip or a fatal failure inside make ends only the helper it happened in, and the path
  // returned then may be empty. Nothing below may use it.
  if (IsSkipped() || HasFatalFailure()) return;
  // Taken after make, so that what the case itself set up counts as the state to be kept.
  const std::vector<std::string> before = FolderContents(dir.path());
  if (GetParam().refusal.empty()) {
    const std::vector<std::string> names = FileNames(dir.path());
    // symlink_status does not follow a link, so this is the kind of the path itself, to be
    // compared after the replacement.
    const auto kind = std::filesystem::symlink_status(path).type();
    {
      FileSource source(path, FileUse::Kept);  // closed before the file is replaced, as Windows wants
      char buffer[64];
      // The string is built after both arguments are evaluated, so it copies what Read has just
      // put into the buffer.
      EXPECT_EQ(std::string(buffer, source.Read(buffer)), "older");
    }
    FileSink sink(path, FileUse::Kept);
    sink.Write("newer");
    sink.Commit();
    // Reading goes through a link, so for a linked file this shows that the new text reached the
    // link's target.
    EXPECT_EQ(ReadBytes(path), "newer");
    EXPECT_EQ(FileNames(dir.path()), names);  // no temporary file left
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);  // a link stays a link
    return;
  }
  std::string refusal = GetParam().refusal;
  // A refusal must contain "{path}": without it find returns npos, and replace throws
  // std::out_of_range.
  refusal.replace(refusal.find("{path}"), 6, path);
  const FileError read = FailureOf([&] {
    FileSource source(path, FileUse::Kept);
    char buffer[16];
    source.Read(buffer);
  });
  EXPECT_EQ(std::string(read.what()), refusal);
  EXPECT_EQ(read.Operation(), "Cannot open");
  // Making, writing and committing are all in the action, but the operation expected below is that
  // of creating: the path is refused before anything could be replaced.
  const FileError written = FailureOf([&] {
    FileSink sink(path, FileUse::Kept);
    sink.Write("newer");
    sink.Commit();
  });
  EXPECT_EQ(std::string(written.what()), refusal);
  EXPECT_EQ(written.Operation(), "Cannot create");
  // Neither attempt may leave a temporary file or alter what the path leads to.
  EXPECT_EQ(FolderContents(dir.path()), before);
}

// Skips the test on Windows; a caller that goes on checks IsSkipped().
void NotOnWindows(const char* reason) {
  static_cast<void>(reason);
  // GoogleTest's skip returns without a value, so it needs a void function around it; the lambdas
  // that make the cases return a string and cannot hold it themselves.
  TARVELO_SKIP_ON_WINDOWS(reason);
}

// A link named "link" beside `target`, made by the test's user.
std::string LinkTo(const TempDir& dir, const std::string& target) {
  // A relative target is resolved from the link's own folder, so "fifo" means the one beside the
  // link, whatever the working directory is.
  std::filesystem::create_symlink(target, dir.path() / "link");
  return (dir.path() / "link").string();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptFileTest,
    ::testing::Values(
        KeptCase{"RegularFile", [](const TempDir& dir) { return dir.Write("kept.conf", "older"); }, ""},
        KeptCase{"TheUsersLink",
                 [](const TempDir& dir) {
                   NotOnWindows("links of users");
                   // The empty path is never opened, because the test returns as soon as it sees
                   // the skip.
                   return ::testing::Test::IsSkipped() ? std::string() : LinkTo(dir, dir.Write("kept.conf", "older"));
                 },
                 ""},
        KeptCase{"Folder",
                 [](const TempDir& dir) {
                   // No check of IsSkipped() is needed after this: the folder is made either way,
                   // and a skipped test does not use the path.
                   NotOnWindows("the kind of a file in the message");
                   std::filesystem::create_directory(dir.path() / "kept.conf");
                   return (dir.path() / "kept.conf").string();
                 },
                 "\"{path}\" is a folder, not a regular file!"},
        KeptCase{"Fifo",
                 [](const TempDir& dir) {
                   test::MakeFifo((dir.path() / "kept.conf").string());
                   return (dir.path() / "kept.conf").string();
                 },
                 "\"{path}\" is a FIFO, not a regular file!"},
        KeptCase{"LinkToAFifo",
                 [](const TempDir& dir) {
                   // The message must give the kind of what the link leads to, not of the link,
                   // though the path named in it is the link's.
                   test::MakeFifo((dir.path() / "fifo").string());
                   return ::testing::Test::IsSkipped() ? std::string() : LinkTo(dir, "fifo");
                 },
                 "\"{path}\" is a FIFO, not a regular file!"},
        KeptCase{"LinkToADevice",
                 [](const TempDir& dir) {
                   test::MakeDeviceNode((dir.path() / "device").string());
                   return ::testing::Test::IsSkipped() ? std::string() : LinkTo(dir, (dir.path() / "device").string());
                 },
                 "\"{path}\" is a device, not a regular file!"},
        KeptCase{"AnotherUsersLink",
                 [](const TempDir& dir) {
                   NotOnWindows("links of users");
                   if (::testing::Test::IsSkipped()) return std::string();
                   const std::string link = LinkTo(dir, dir.Write("kept.conf", "older"));
                   // Apart from its owner this link is the same as in TheUsersLink, to a regular
                   // file with the same text, so the owner alone must cause the refusal.
                   test::GiveLinkTo(link, 4321);
                   return link;
                 },
                 "\"{path}\" is a link owned by another user; not followed!"}),
    [](const auto& info) { return info.param.name; });

// Discard drops the pending "a" but leaves the sink usable: the later Commit gives "bc", not
// "abc". Until a Commit there is no value at all, which differs from an empty text.
TEST(MemorySinkTest, KeepsOnlyWhatWasCommitted) {
  MemorySink sink;
  sink.Write("a");
  sink.Discard();
  EXPECT_FALSE(sink.Committed().has_value());
  sink.Write("b");
  sink.Write("c");
  sink.Commit();
  EXPECT_EQ(sink.Committed(), "bc");
}

}  // namespace
}  // namespace tarvelo
