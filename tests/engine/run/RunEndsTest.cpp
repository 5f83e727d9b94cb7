// Every way a run can end, and what each leaves on disk: an older Cabrillo file keeps its bytes
// unless the run completes, and no temporary file is ever left behind.

#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <functional>
#include <set>
#include <thread>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include "MemoryRun.h"
#include "Platform.h"
#include "Refusals.h"
#include "tarvelo/Streams.h"
#include "TestFiles.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"

namespace tarvelo {
namespace {

using test::FileNames;
using test::ReadBytes;
using test::RefusalMessage;
using test::TempDir;

// Runs as the window and tarvelo-convert do: the checks, the contest's name from `answer`, then
// the conversion of the files. None for a run the checks refused.
std::optional<ConversionResult> RunAsAFrontEnd(ConversionOptions options, const std::string& answer = "") {
  // The checks come first because the conversion is reached only by options that passed them. A
  // refusal returns here, before the contest's name is looked at and before any file is converted.
  if (RefusalMessage(options)) return std::nullopt;
  // `options` is a copy, so the name set here does not reach the caller, whose options still
  // describe the run as it was set up. A contest without asksName ignores the answer.
  if (options.Contest->asksName) options.ContestName = ContestNameFromAnswer(answer);
  return ConvertFile(options);
}

// What the user is shown of a run: the check's message, the failure's, or nothing.
std::string MessageOf(const ConversionOptions& options, const std::optional<ConversionResult>& result) {
  // A refused run carries no text of its own, so the checks are run a second time to get it. That
  // works only while the options and the files are still as they were at the first call. A run
  // that ended without a failure gives an empty string.
  if (!result) return RefusalMessage(options).value_or("");
  return result->failure ? result->failure->text : "";
}

const std::string kHeader = "Test log\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";
const std::string kGood = "<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>\r\n";
const std::string kOlder = "an older Cabrillo file\r\n";

std::string Spread(const std::string& record) { return kHeader + kGood + kGood + record + "\r\n" + kGood; }

struct EndCase {
  std::string name;
  std::string adif;
  // Called once log.adi and any older file are written. It may alter the options, add entries to
  // the folder, or set the answer given to the contest question.
  std::function<void(ConversionOptions&, const TempDir&, std::string& answer)> change;
  std::optional<RunOutcome> outcome;  // none: refused by the checks
  std::string message;  // the message shown; "{dir}" stands for the folder
};

// The bool says whether an older x1y.log is in place before the run, so each way of ending is
// tried over a file and over nothing.
class RunEndsTest : public ::testing::TestWithParam<std::tuple<EndCase, bool>> {};

TEST_P(RunEndsTest, LeavesTheOutputPathAsItWasAndNoTemporaryFile) {
  const auto& [c, olderFile] = GetParam();
  TempDir dir;
  ConversionOptions options = test::TestOptions();
  options.SourceFile = dir.Write("log.adi", c.adif);
  const std::filesystem::path output = dir.path() / "x1y.log";
  if (olderFile) dir.Write("x1y.log", kOlder);
  // Kept before `change` runs, since some cases point SourceFile elsewhere; the last check on the
  // source's bytes must still read log.adi.
  const std::string source = options.SourceFile;
  std::string answer;
  c.change(options, dir, answer);
  // A skip raised inside a helper only returns from that helper, so the test has to look for it
  // and stop here itself.
  if (IsSkipped()) return;
  // Listed after `change`, so that a folder or FIFO made by the case counts as already there and
  // only what the run adds or removes shows up as a difference.
  const std::vector<std::string> before = FileNames(dir.path());

  const std::optional<ConversionResult> result = RunAsAFrontEnd(options, answer);

  // A refused run becomes an empty optional, which equals kRefused but no real outcome. A case
  // that should be refused therefore fails if the conversion was started, whatever came of it.
  EXPECT_EQ(result ? std::optional(result->outcome) : std::nullopt, c.outcome);
  // Catches a leftover temporary file as well as a lost one. Without an older file, x1y.log is not
  // in `before`, so this also shows that no output appeared.
  EXPECT_EQ(FileNames(dir.path()), before);
  if (olderFile) {
    EXPECT_EQ(ReadBytes(output), kOlder);
  }
  EXPECT_EQ(ReadBytes(source), c.adif);
  EXPECT_EQ(MessageOf(options, result), test::InFolder(c.message, dir));
}

void NoChange(ConversionOptions&, const TempDir&, std::string&) {}
// A record that cannot become a QSO line ends the run (else it is left out, and the run completes).
void Strict(ConversionOptions& options, const TempDir&, std::string&) { options.StrictRecords = true; }
constexpr std::optional<RunOutcome> kRefused = std::nullopt;

#ifdef _WIN32
// The end of the message is the system's own wording for a path that goes through a regular file,
// and Windows words it differently from POSIX systems.
const std::string kNotAFolder = "No such file or directory";
#else
const std::string kNotAFolder = "Not a directory";
#endif

// 5 << 20 is 5242880 characters with no <EOR>, well past the 4 MiB (4194304) at which the run
// gives up looking for the end of a record.
const std::string kLongRecord = "<CALL:4>K1AB" + std::string(5 << 20, 'X');

// Combine pairs every EndCase with false and true. The record shown in an error is in upper case
// even where the log has lower case, as TimeMissing and MalformedTag show, so the expected texts
// are not plain copies of the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunEndsTest,
    ::testing::Combine(
        ::testing::Values(
            EndCase{"RefusedCheck", Spread(""), [](auto& o, auto&, auto&) { o.CallUsed.clear(); }, kRefused,
                    "Used call is required!"},
            EndCase{"QuestionCancelled", Spread(""), [](auto& o, auto&, auto&) { o.Contest = &OtherContests(); },
                    RunOutcome::NoContestName, ""},
            EndCase{"BlankAnswer", Spread(""),
                    [](auto& o, auto&, auto& answer) {
                      // The answer stays empty here, which is how a cancelled question looks to
                      // RunAsAFrontEnd. The run ends with NoContestName and shows no message.
                      o.Contest = &OtherContests();
                      // Blanks and tabs alone must count as no name, with the same outcome as a
                      // cancelled question, instead of becoming the contest's name.
                      answer = " \t ";
                    },
                    RunOutcome::NoContestName, ""},
            EndCase{"NoHeaderEnd", "log\r\n" + kGood, NoChange, RunOutcome::NoHeaderEnd,
                    "<EOH> not found - no valid ADIF file!"},
            EndCase{"CallMissing", Spread("<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"), Strict,
                    RunOutcome::RecordError,
                    "Error in line 6: CALL is missing.\n<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"},
            EndCase{"ModeMissing", Spread("<CALL:2>K1<FREQ:2>14<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"), Strict,
                    RunOutcome::RecordError,
                    "Error in line 6: MODE is missing.\n<CALL:2>K1<FREQ:2>14<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"},
            EndCase{"DateMissing", Spread("<CALL:2>K1<FREQ:2>14<MODE:2>CW<TIME_ON:4>1200<EOR>"), Strict,
                    RunOutcome::RecordError,
                    "Error in line 6: QSO_DATE is missing.\n<CALL:2>K1<FREQ:2>14<MODE:2>CW<TIME_ON:4>1200<EOR>"},
            EndCase{"TimeMissing", Spread("<call:2>k1<freq:2>14<mode:2>cw<qso_date:8>20230415<eor>"), Strict,
                    RunOutcome::RecordError,
                    "Error in line 6: TIME_ON is missing.\n<CALL:2>K1<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<EOR>"},
            EndCase{"FreqAndBandMissing", Spread("<CALL:2>K1<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"),
                    Strict, RunOutcome::RecordError,
                    "Error in line 6: FREQ and BAND are both missing.\n"
                    "<CALL:2>K1<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<EOR>"},
            EndCase{"MalformedTag", Spread("<CALL:2>K1<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:z>1200<EOR>"),
                    Strict, RunOutcome::RecordError,
                    "Error in line 6: The TIME_ON tag is malformed.\n"
                    "<CALL:2>K1<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:Z>1200<EOR>"},
            EndCase{"MalformedNamedField",
                    Spread("<CALL:2>K1<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<QTH:X>AB<EOR>"),
                    [](auto& o, auto&, auto&) {
                      // The other five fields of this record are well formed. Making QTH the
                      // source of the received group is what makes its bad length, X, matter to
                      // the QSO line.
                      o.StrictRecords = true;
                      o.ReceivedGroupSource = ReceivedSource::Field;
                      o.ReceivedGroupField = "QTH";
                    },
                    RunOutcome::RecordError,
                    "Error in line 6: The QTH tag is malformed.\n"
                    "<CALL:2>K1<FREQ:2>14<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<QTH:X>AB<EOR>"},
            EndCase{"SerialPassesTheLimit", Spread(""),
                    [](auto& o, auto&, auto&) {
                      o.SentGroupSource = SentSource::Fixed;
                      o.AutoIncrease = true;
                      o.SentGroupText = "2147483647";
                    },
                    RunOutcome::RecordError, "Error in line 5: The serial number passed 2147483647.\n" + kGood.substr(0, kGood.size() - 2)},
            EndCase{"SerialNotANumber", Spread(""),
                    [](auto& o, auto&, auto&) {
                      // "15 DX" begins with a number but is not one as a whole. The checks must
                      // refuse it instead of counting up from 15.
                      o.SentGroupSource = SentSource::Fixed;
                      o.AutoIncrease = true;
                      o.SentGroupText = "15 DX";
                    },
                    kRefused, "The first serial number must be a whole number up to 2147483647!"},
            EndCase{"SourceIsAFolder", Spread(""),
                    [](auto& o, const TempDir& d, auto&) {
                      // The folder has the name of a log, so only a look at what kind of entry it
                      // is can tell it from a source file.
                      std::filesystem::create_directory(d.path() / "folder.adi");
                      o.SourceFile = (d.path() / "folder.adi").string();
                    },
                    kRefused, "File \"{dir}/folder.adi\" is not a regular file!"},
            EndCase{"SourceIsAFifo", Spread(""),
                    [](auto& o, const TempDir& d, auto&) {
                      // Nothing writes to this FIFO, and a plain open for reading waits for a
                      // writer. The refusal has to come from the kind of file, since a run that
                      // opened it could hang the test.
                      o.SourceFile = (d.path() / "fifo.adi").string();
                      test::MakeFifo(o.SourceFile);
                    },
                    kRefused, "File \"{dir}/fifo.adi\" is not a regular file!"},
            EndCase{"RecordWithoutEor", kHeader + kGood + kLongRecord, NoChange, RunOutcome::RecordError,
                    "Error in line 5: The record is longer than 4 MiB (no <EOR>?).\n" + kLongRecord.substr(0, 300) +
                        "..."},
            EndCase{"OutputFolderIsAFile", Spread(""),
                    [](auto& o, auto&, auto&) { o.OutputFile = o.SourceFile + "/x1y.log"; }, RunOutcome::FileFailure,
                    "Cannot create \"{dir}/log.adi/x1y.log\": " + kNotAFolder}),
        ::testing::Bool()),
    [](const auto& info) {
      // GoogleTest wants unique names made of letters, digits and underscores. The two endings
      // keep the pair made from one case apart.
      return std::get<0>(info.param).name + (std::get<1>(info.param) ? "OverAnOlderFile" : "WithNoFileThere");
    });

#ifndef _WIN32
// Runs `run` in a child process whose files may grow to `limit` bytes; its result and message.
std::pair<RunOutcome, std::string> RunWithFileSizeLimit(rlim_t limit, const std::function<RunOutcome(std::string&)>& run) {
  // The child sends its report through this pipe: one byte for the outcome, then the message. The
  // file size limit does not apply to pipes, so the report gets through even after a file has hit
  // the limit.
  int channel[2];
  EXPECT_EQ(::pipe(channel), 0);
  // The limit is set in a child because it holds for the whole process, and an ordinary user
  // cannot raise a lowered hard limit again. The child leaves through _exit, so it runs none of
  // the exit handlers or buffer flushes inherited from the test program.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Going past the limit sends SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write fails with EFBIG instead, and the code under test gets to handle it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    std::string message;
    // The outcome travels as a single char, so the values of RunOutcome must fit in one. `run`
    // fills `message` during this call, which is why the message is sent afterwards.
    const auto outcome = static_cast<char>(run(message));
    (void)!::write(channel[1], &outcome, 1);
    (void)!::write(channel[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char chunk[512];
  // Reads until every write end is closed, which is why the parent closes its own first. Reading
  // before waitpid matters too: a child blocked on a full pipe would not exit, and both would wait
  // for each other.
  for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) report.append(chunk, static_cast<size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A child that died before reporting yields Completed with a marker text, which does not match
  // the FileFailure its caller expects.
  if (report.empty()) return {RunOutcome::Completed, "(no report)"};
  return {static_cast<RunOutcome>(report[0]), report.substr(1)};
}
#endif

class SafeOutputTest : public ::testing::Test {
 protected:
  // Writes the log and sets only the source. The tests then look for the result under Output(),
  // x1y.log in the same folder.
  ConversionOptions Options(const std::string& adif) const {
    ConversionOptions options = test::TestOptions();
    options.SourceFile = dir.Write("log.adi", adif);
    return options;
  }
  std::filesystem::path Output() const { return dir.path() / "x1y.log"; }

  // GoogleTest builds a new fixture for each test, so each starts with a folder of its own. Rounds
  // of a loop inside one test share it.
  TempDir dir;
};

TEST_F(SafeOutputTest, AWriteThatFailsKeepsTheOlderFileAndRemovesTheTemporaryOne) {
  TARVELO_SKIP_ON_WINDOWS("file size limits");
#ifndef _WIN32
  std::string adif = kHeader;
  // Each QSO line holds at least 30 characters of frequency, mode, date and time, so 4000 of them
  // come to over 120000 bytes and must hit the limit of 100000 partway through. The log itself is
  // written by the parent, which has no such limit.
  for (int i = 0; i < 4000; ++i) adif += kGood;
  for (const bool olderFile : {true, false}) {
    SCOPED_TRACE(olderFile ? "over an older file" : "with no file there");
    if (olderFile) dir.Write("x1y.log", kOlder);
    ConversionOptions options = Options(adif);
    const auto [outcome, message] = RunWithFileSizeLimit(100000, [&](std::string& report) {
      const ConversionResult result = ConvertFile(options);
      report = result.failure ? result.failure->text : "";
      return result.outcome;
    });
    EXPECT_EQ(outcome, RunOutcome::FileFailure);
    // The message names the file the user asked for, not the temporary one that was being written,
    // and ends with the system's text for EFBIG.
    EXPECT_EQ(message, "Cannot write \"" + Output().string() + "\": File too large");
    const std::vector<std::string> expected =
        olderFile ? std::vector<std::string>{"log.adi", "x1y.log"} : std::vector<std::string>{"log.adi"};
    EXPECT_EQ(FileNames(dir.path()), expected);
    if (olderFile) {
      EXPECT_EQ(ReadBytes(Output()), kOlder);
    }
    // Clears the older file away so that the second round really starts with none.
    std::filesystem::remove(Output());
  }
#endif
}

// A source whose reading fails as `fail` makes it fail.
class FailingSource : public MemorySource {
 public:
  FailingSource(std::string_view bytes, std::string name, std::function<void()> fail)
      : MemorySource(bytes, std::move(name)), fail_(std::move(fail)) {}
  std::size_t Read(std::span<char> buffer) override {
    fail_();
    return MemorySource::Read(buffer);
  }

 private:
  std::function<void()> fail_;
};

TEST_F(SafeOutputTest, AFailedAllocationIsReportedAndCleansUpLikeAnyFailure) {
  struct Case {
    std::function<void()> fail;
    RunOutcome outcome;
    std::string message;
  };
  // bad_alloc gets a sentence of its own, while another exception is reported with its what()
  // text. That text is thrown here as a literal, so the expected message does not depend on the
  // standard library in use.
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, RunOutcome::OtherFailure, "Not enough memory to convert \"log.adi\"."},
      {[] { throw std::length_error("basic_string::_M_create"); }, RunOutcome::OtherFailure,
       "Converting \"log.adi\" failed: basic_string::_M_create"}};
  for (const Case& c : cases) {
    dir.Write("x1y.log", kOlder);
    const std::string adif = kHeader + kGood + kGood;
    FailingSource source(adif, "log.adi", c.fail);
    FileSink sink(Output().string());
    const ConversionResult result = RunConversion(test::TestOptions(), source, sink);
    EXPECT_EQ(result.outcome, c.outcome);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(result.failure->text, c.message);
    EXPECT_EQ(ReadBytes(Output()), kOlder);
    // The source is in memory, so no log.adi is listed; x1y.log must be the only file.
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"x1y.log"}));
  }
}

TEST_F(SafeOutputTest, ALogThatChangesWhileItIsReadFailsAndKeepsTheOlderFile) {
  std::string adif = kHeader;
  for (int i = 0; i < 20000; ++i) adif += kGood;
  dir.Write("x1y.log", kOlder);
  ConversionOptions options = Options(adif);
  // Without this flag every progress call would add another record, and the log would keep growing
  // while it is read.
  bool appended = false;
  // The progress callback is the way into a running conversion. The log holds 20000 records of 78
  // bytes, about 1.5 MB, so that a call comes while reading is still under way.
  const ConversionResult result = ConvertFile(options, [&](std::uint64_t, std::uint64_t) {
    if (appended) return;
    appended = true;
    std::FILE* file = std::fopen(options.SourceFile.c_str(), "ab");
    std::fputs(kGood.c_str(), file);
    std::fclose(file);
  });
  EXPECT_EQ(result.outcome, RunOutcome::FileFailure);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->text, "The ADIF file changed while it was read; convert it again.");
  EXPECT_EQ(ReadBytes(Output()), kOlder);
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"log.adi", "x1y.log"}));
}

TEST_F(SafeOutputTest, ACompletedRunReplacesAnOlderFileKeepingItsPermissionBits) {
  TARVELO_SKIP_ON_WINDOWS("POSIX permission bits");
#ifndef _WIN32
  dir.Write("x1y.log", kOlder);
  ::chmod(Output().c_str(), 0640);
  // The older file has mode 0640, which differs from the 0600 the temporary file has while it is
  // written. A replacement that kept the temporary file's mode would fail below.
  ConversionOptions options = Options(kHeader + kGood);
  EXPECT_EQ(ConvertFile(options).outcome, RunOutcome::Completed);
  // The first 19 characters are the whole opening line: 17 of text and the two of its line end.
  EXPECT_EQ(ReadBytes(Output()).substr(0, 19), "START-OF-LOG: 3.0\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(Output().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"log.adi", "x1y.log"}));
#endif
}

TEST_F(SafeOutputTest, AReplacedFileKeepsOwnerGroupAndAttributesButNotSetuidSetgidOrSticky) {
  TARVELO_SKIP_ON_WINDOWS("POSIX owners, permission bits and extended attributes");
#ifndef _WIN32
  const std::string older = dir.Write("x1y.log", kOlder);
  // 07750 is 0750 plus setuid (04000), setgid (02000) and sticky (01000). Only the 0750 part may
  // reach the new file.
  ASSERT_EQ(::chmod(older.c_str(), 07750), 0);
  // Only root may give a file to another user, so the owner and group are changed, and later
  // compared, only then.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(older.c_str(), 1234, 5678), 0);
  }
  // Some file systems refuse user attributes. The result is remembered so that the check below is
  // made only where the attribute was stored.
  const bool attributes = ::setxattr(older.c_str(), "user.tarvelo", "kept", 4, 0) == 0;
  ConversionOptions options = Options(kHeader + kGood);
  EXPECT_EQ(ConvertFile(options).outcome, RunOutcome::Completed);
  struct stat status {};
  ASSERT_EQ(::stat(Output().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0750u);
  if (root) {
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
  }
  if (attributes) {
    // The attribute is stored as four bytes without a terminating null. The zeroed buffer supplies
    // it, so `value` can be read as a string.
    char value[16] = {};
    EXPECT_EQ(::getxattr(Output().c_str(), "user.tarvelo", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
  } else {
    std::printf("(this file system keeps no extended attributes: that part was skipped)\n");
  }
#endif
}

TEST_F(SafeOutputTest, WhileTheRunWritesOnlyItsOwnerMayReadTheTemporaryFile) {
  TARVELO_SKIP_ON_WINDOWS("POSIX permission bits");
#ifndef _WIN32
  std::string adif = kHeader;
  for (int i = 0; i < 20000; ++i) adif += kGood;
  ConversionOptions options = Options(adif);
  std::vector<unsigned> modes;
  const ConversionResult result = ConvertFile(options, [&](std::uint64_t, std::uint64_t) {
    // Looks into the folder in the middle of the run, because the temporary file is gone by the
    // time ConvertFile returns. It is known by its name: a dot, the output's name and another dot,
    // then more.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().filename().string().rfind(".x1y.log.", 0) != 0) continue;
      struct stat status {};
      if (::stat(entry.path().c_str(), &status) == 0) modes.push_back(status.st_mode & 07777);
    }
  });
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  // Without this the loop below would pass with nothing to check, had no progress call seen a
  // temporary file.
  ASSERT_FALSE(modes.empty());
  for (const unsigned mode : modes) EXPECT_EQ(mode, 0600u);
#endif
}

TEST_F(SafeOutputTest, ANewFileGetsWhatAPlainCreateGivesUnderTheUmask) {
  TARVELO_SKIP_ON_WINDOWS("the umask");
#ifndef _WIN32
  // A plain create asks for 0666, and the umask 027 takes bits away: 0666 & ~027 is 0640. A file
  // left with the temporary 0600 would fail.
  const mode_t old = ::umask(027);
  ConversionOptions options = Options(kHeader + kGood);
  // The umask belongs to the whole process, so the outcome is stored and the old mask put back
  // before anything is checked.
  const RunOutcome outcome = ConvertFile(options).outcome;
  ::umask(old);
  EXPECT_EQ(outcome, RunOutcome::Completed);
  struct stat status {};
  ASSERT_EQ(::stat(Output().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
#endif
}

TEST_F(SafeOutputTest, ThroughASymbolicLinkTheFileItNamesIsReplacedAndTheLinkStays) {
  TARVELO_SKIP_ON_WINDOWS("symbolic links, which only administrators make there");
  std::filesystem::create_directory(dir.path() / "logs");
  const std::filesystem::path target = dir.path() / "logs" / "entry.log";
  // A relative target is resolved from the folder that holds the link, not from the working
  // directory, so this names `target`.
  std::filesystem::create_symlink("logs/entry.log", Output());
  // The order matters: the first round starts with a dangling link and creates entry.log, which is
  // the existing file the second round replaces.
  for (const bool targetExists : {false, true}) {
    SCOPED_TRACE(targetExists ? "link to a file" : "dangling link");
    ConversionOptions options = Options(kHeader + kGood);
    EXPECT_EQ(ConvertFile(options).outcome, RunOutcome::Completed);
    EXPECT_TRUE(std::filesystem::is_symlink(Output()));
    EXPECT_EQ(ReadBytes(target).substr(0, 19), "START-OF-LOG: 3.0\r\n");
    // The folder of the target must hold nothing but the result, so a temporary file left beside
    // it would show here.
    EXPECT_EQ(FileNames(dir.path() / "logs"), std::vector<std::string>{"entry.log"});
  }
}

struct LinkCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> links;  // link name and what it names, in order
  std::set<std::string> foreign;                            // the links another user owns
  std::string refused;                                      // the link named in the refusal; empty: followed
};

// SafeOutputTest is already a GoogleTest fixture, so only the parameter interface is added; a
// second fixture base would clash with it.
class PlantedLinkTest : public SafeOutputTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PlantedLinkTest, IsFollowedOnlyWhenTheUserOrRootOwnsIt) {
  TARVELO_SKIP_ON_WINDOWS("links of other users");
#ifndef _WIN32
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  ConversionOptions options = Options(kHeader + kGood);
  const std::string victim = dir.Write("victim.txt", "a file only its owner may change\n");
  for (const auto& [link, target] : GetParam().links) {
    std::filesystem::create_symlink(target, dir.path() / link);
    if (GetParam().foreign.count(link) > 0) {
      // lchown changes the link itself; chown would follow it and give away the file it names.
      ASSERT_EQ(::lchown((dir.path() / link).c_str(), 4321, 4321), 0);
    }
  }
  const std::vector<std::string> before = FileNames(dir.path());
  // The test runs as root, so a link not listed as foreign belongs to the current user and is
  // followed. Its target may then be replaced, so the victim's bytes are not compared.
  if (GetParam().refused.empty()) {
    EXPECT_EQ(RefusalMessage(options), std::nullopt);
    EXPECT_EQ(ConvertFile(options).outcome, RunOutcome::Completed);
    return;
  }
  const std::string link = (dir.path() / GetParam().refused).string();
  EXPECT_EQ(RefusalMessage(options), "\"" + link + "\" is a link owned by another user; not followed!");
  // Had the link been planted after the checks, the writer still would not follow it.
  const ConversionResult result = ConvertFile(options);
  EXPECT_EQ(result.outcome, RunOutcome::FileFailure);
  // In the Dangling case this shows that new.txt was not created through the link.
  EXPECT_EQ(FileNames(dir.path()), before);
  EXPECT_EQ(ReadBytes(victim), "a file only its owner may change\n");
#endif
}

// InAChain has x1y.log name step.log, which names victim.txt. Only step.log is foreign, so every
// link on the way must be checked, and the refusal names the one at fault instead of the output
// path.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedLinkTest,
    ::testing::Values(LinkCase{"Live", {{"x1y.log", "victim.txt"}}, {"x1y.log"}, "x1y.log"},
                      LinkCase{"Dangling", {{"x1y.log", "new.txt"}}, {"x1y.log"}, "x1y.log"},
                      LinkCase{"InAChain", {{"step.log", "victim.txt"}, {"x1y.log", "step.log"}}, {"step.log"}, "step.log"},
                      LinkCase{"OwnLink", {{"x1y.log", "victim.txt"}}, {}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(SafeOutputTest, TheSourceUnderASecondNameIsRefused) {
  ConversionOptions options = Options(kHeader + kGood);
  // A hard link gives one file two unrelated paths, so comparing names would not find the match.
  // Writing the output would replace one of the log's own names.
  std::filesystem::create_hard_link(options.SourceFile, Output());
  EXPECT_EQ(RefusalMessage(options), "Source and Cabrillo file are the same file!");
  EXPECT_EQ(ReadBytes(options.SourceFile), kHeader + kGood);
}

TEST_F(SafeOutputTest, ANameTooLongForATemporaryNameStillConverts) {
#ifdef _WIN32
  const long longest = 255;
#else
  const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
#endif
  ConversionOptions options = Options(kHeader + kGood);
  // With a limit of 255 this makes 251 letters and ".log", exactly the longest name allowed.
  // Adding anything to it for a temporary name would go past the limit.
  options.OutputFile = (dir.path() / (std::string(static_cast<std::size_t>(longest) - 4, 'a') + ".log")).string();
  EXPECT_EQ(ConvertFile(options).outcome, RunOutcome::Completed);
  EXPECT_EQ(ReadBytes(options.OutputFile).substr(0, 19), "START-OF-LOG: 3.0\r\n");
  EXPECT_EQ(FileNames(dir.path()).size(), 2u);
}

TEST_F(SafeOutputTest, TwoRunsWritingTheSameFileAtOnceLeaveOneWholeFile) {
  std::string first = kHeader, second = kHeader;
  for (int i = 0; i < 20000; ++i) {
    first += kGood;
    // These records have another call, so the finished file shows which run each line came from.
    second += "<CALL:4>W2CD<FREQ:5>7.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1201<EOR>\n";
  }
  ConversionOptions a = Options(first);
  // `b` differs from `a` only in its source, which lies in the same folder, so both runs aim at
  // the same x1y.log.
  ConversionOptions b = a;
  b.SourceFile = dir.Write("other.adi", second);
  RunOutcome outcomeA{}, outcomeB{};
  std::thread runA([&] { outcomeA = ConvertFile(a).outcome; });
  std::thread runB([&] { outcomeB = ConvertFile(b).outcome; });
  runA.join();
  runB.join();
  EXPECT_EQ(outcomeA, RunOutcome::Completed);
  EXPECT_EQ(outcomeB, RunOutcome::Completed);
  const std::string result = ReadBytes(Output());
  const std::size_t lines = static_cast<std::size_t>(std::count(result.begin(), result.end(), '\n'));
  // 17 lines before the QSOs, 20000 QSO lines and the END-OF-LOG line. Text from both runs joined
  // together, or a file cut short, would miss this count.
  EXPECT_EQ(lines, 17u + 20000u + 1u);
  EXPECT_EQ(result.substr(result.size() - 13), "END-OF-LOG:\r\n");
  const bool allFirst = result.find("W2CD") == std::string::npos;
  const bool allSecond = result.find("K1AB") == std::string::npos;
  // Exactly one may be true. A mixture makes both false, and a file with neither call makes both
  // true. Which run's file remains is left open.
  EXPECT_TRUE(allFirst != allSecond);
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"log.adi", "other.adi", "x1y.log"}));
}

}  // namespace
}  // namespace tarvelo
