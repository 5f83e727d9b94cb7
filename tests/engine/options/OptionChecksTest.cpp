// The checks of the options that every front end makes before a run: the message and the choice at
// fault of the first that fails, and nothing touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MemoryRun.h"
#include "Platform.h"
#include "Refusals.h"
#include "TestFiles.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"

namespace tarvelo {
namespace {

using test::ReadBytes;
using test::RefusalMessage;
using test::TempDir;
using test::TestOptions;

// The number in each tag is the length of the value after it, as in <call:4> for K1AB; change a
// value and its number must change too.
const std::string kRecordA = "<call:4>K1AB<freq:6>14.025<mode:2>CW<qso_date:8>20230415<time_on:4>1200<stx:1>1<srx:2>14<eor>";
// ADIF takes a file that does not begin with "<" as having a header, which ends at <EOH>.
const std::string kHeader = "Test log\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";

struct CheckCase {
  std::string name;
  // Gets the folder too, since some cases have to create the file they are refused for.
  std::function<void(ConversionOptions&, const TempDir&)> change;
  std::string message;  // "{dir}" stands for the test's folder
};

class RunChecksTest : public ::testing::TestWithParam<CheckCase> {};

// Each case starts from options that have an existing source and spoils them with its own change,
// so the message can be put down to that change alone.
TEST_P(RunChecksTest, RefusesWithTheFirstFailedChecksMessageTouchingNothing) {
  TempDir dir;
  const std::string source = dir.Write("log.adi", kHeader + kRecordA);
  ConversionOptions options = TestOptions();
  options.SourceFile = source;
  GetParam().change(options, dir);
  // A skip inside change returns only from that function, so it is asked for here.
  if (IsSkipped()) return;
  // Listed after the change, which may itself have added a FIFO or a second log.
  const std::vector<std::string> before = test::FileNames(dir.path());
  EXPECT_EQ(RefusalMessage(options), test::InFolder(GetParam().message, dir));
  EXPECT_EQ(test::FileNames(dir.path()), before);
  // In the SameFile case this path has become a link to x1y.log, which holds the same text, so the
  // comparison holds there too.
  EXPECT_EQ(ReadBytes(source), kHeader + kRecordA);
}

// The same options pass without the file checks and fail with them, as no source is set. A front
// end can thus check the choices before a file is picked.
TEST(CheckOptionsTest, ChecksTheChoicesAloneAndPassesWithoutAnyFile) {
  ConversionOptions options = TestOptions();
  EXPECT_EQ(RefusalMessage(options, OptionChecks::WithoutFiles), std::nullopt);
  EXPECT_EQ(RefusalMessage(options), "No source file!");
  options.Contest = nullptr;
  EXPECT_EQ(RefusalMessage(options, OptionChecks::WithoutFiles), "Select Contest name!");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunChecksTest,
    ::testing::Values(
        CheckCase{"NoCallAndNoContest", [](auto& o, auto&) { o.CallUsed = "", o.Contest = nullptr; },
                  "Used call is required!"},
        CheckCase{"BothFieldNamesMissing",
                  [](auto& o, auto&) {
                    // Both sides are to be read from an ADIF field, and neither names one.
                    o.SentGroupSource = SentSource::Field;
                    o.ReceivedGroupSource = ReceivedSource::Field;
                  },
                  "ADIF field name is required!"},
        CheckCase{"ReceivedFieldNameMissing", [](auto& o, auto&) { o.ReceivedGroupSource = ReceivedSource::Field; },
                  "ADIF field name is required!"},
        CheckCase{"NoContest", [](auto& o, auto&) { o.Contest = nullptr; }, "Select Contest name!"},
        CheckCase{"CallGivesADeviceName", [](auto& o, auto&) { o.CallUsed = "CON"; },
                  "The call used gives the file name \"con.log\", which Windows keeps for a device."},
        CheckCase{"CallOfANumberedDevice", [](auto& o, auto&) { o.CallUsed = "LPT9"; },
                  "The call used gives the file name \"lpt9.log\", which Windows keeps for a device."},
        CheckCase{"ClaimedScoreEmpty", [](auto& o, auto&) { o.ClaimedScore = ""; },
                  "The claimed score must be digits (0 when none is claimed)!"},
        CheckCase{"ClaimedScoreNotDigits", [](auto& o, auto&) { o.ClaimedScore = "12a"; },
                  "The claimed score must be digits (0 when none is claimed)!"},
        CheckCase{"FirstSerialPastTheLast",
                  [](auto& o, auto&) {
                    // Counting starts from the fixed text when AutoIncrease is set. The value is
                    // one more than the largest allowed, 2147483647, which the LastSerial case
                    // below lets pass.
                    o.SentGroupSource = SentSource::Fixed;
                    o.AutoIncrease = true;
                    o.SentGroupText = "2147483648";
                  },
                  "The first serial number must be a whole number up to 2147483647!"},
        CheckCase{"FirstSerialOfTwentyDigits",
                  [](auto& o, auto&) {
                    // Too large even for a signed 64-bit integer, so a number that wrapped around
                    // while being read could look like a valid one.
                    o.SentGroupSource = SentSource::Fixed;
                    o.AutoIncrease = true;
                    o.SentGroupText = "12345678901234567890";
                  },
                  "The first serial number must be a whole number up to 2147483647!"},
        CheckCase{"SerialPartNotANumber",
                  [](auto& o, auto&) {
                    // AutoIncrease is not set here: one part with the source SERIAL is enough to
                    // make the text a first serial number. The same "15 DX" passes in
                    // FixedTextNotCounted, where nothing counts.
                    o.Contest = FindContest("NA-SPRINT-CW");
                    o.SentParts = {{"nr", PartSourceFromText(Side::Sent, "SERIAL")}};
                    o.SentGroupText = "15 DX";
                  },
                  "The first serial number must be a whole number up to 2147483647!"},
        CheckCase{"NoSource", [](auto& o, auto&) { o.SourceFile = ""; }, "No source file!"},
        CheckCase{"MissingSource", [](auto& o, const TempDir& d) { o.SourceFile = (d.path() / "ABSENT.ADI").string(); },
                  "File \"{dir}/ABSENT.ADI\" does not exist!"},
        CheckCase{"SourceIsAFolder", [](auto& o, const TempDir& d) { o.SourceFile = d.path().string(); },
                  "File \"{dir}\" is not a regular file!"},
        CheckCase{"SourceIsAFifo",
                  [](auto& o, const TempDir& d) {
                    // The path is set before the FIFO is made, and MakeFifo may skip the test.
                    o.SourceFile = (d.path() / "pipe.adi").string();
                    test::MakeFifo(o.SourceFile);
                  },
                  "File \"{dir}/pipe.adi\" is not a regular file!"},
        CheckCase{"SourceIsADevice",
                  [](auto& o, auto&) {
                    TARVELO_SKIP_ON_WINDOWS("/dev");
                    // The device exists and can be read, so only its kind can be the reason for
                    // the refusal.
                    o.SourceFile = "/dev/null";
                  },
                  "File \"/dev/null\" is not a regular file!"},
        CheckCase{"SameFile",
                  [](auto& o, const TempDir& d) {
                    // The file name made from the call is x1y.log, so the source placed here is
                    // also the output.
                    o.SourceFile = d.Write("x1y.log", kHeader + kRecordA);
                    TARVELO_SKIP_ON_WINDOWS("symbolic links");
                    // The test has already written log.adi, and create_symlink fails when the name
                    // is taken.
                    std::filesystem::remove(d.path() / "log.adi");
                    std::filesystem::create_symlink(d.path() / "x1y.log", d.path() / "log.adi");
                    // Source and output now have different names but lead to one file, so
                    // comparing the two paths as text would miss it.
                    o.SourceFile = (d.path() / "log.adi").string();
                  },
                  "Source and Cabrillo file are the same file!"}),
    [](const auto& info) { return info.param.name; });

// What the window leads the user to, and what a check lets pass that is near a refusal.
TEST(CheckOptionsTest, NamesTheChoiceAtFaultAndPassesItsNeighbours) {
  struct Case {
    std::string name;
    std::function<void(ConversionOptions&)> change;
    std::optional<RefusedChoice> choice;
  };
  // Makes a change that counts serials from the given text. The inner lambda keeps its own copy of
  // that text, since it is called long after this call has ended.
  const auto counter = [](const std::string& first) {
    return [first](ConversionOptions& o) {
      o.SentGroupSource = SentSource::Fixed;
      o.AutoIncrease = true;
      o.SentGroupText = first;
    };
  };
  // Refused choices stand beside close ones that pass: NUL is refused unless an output file is
  // named, COM0 is no device, a claimed score may begin with a zero but not with a blank, and
  // "$FF" is a valid first serial.
  const std::vector<Case> cases = {
      {"DeviceName", [](auto& o) { o.CallUsed = "NUL"; }, RefusedChoice::OutputName},
      {"DeviceNameWithAnOutputGiven", [](auto& o) { o.CallUsed = "NUL", o.OutputFile = "nul-entry.log"; }, std::nullopt},
      {"NoDeviceName", [](auto& o) { o.CallUsed = "COM0"; }, std::nullopt},
      {"SlashedDeviceName", [](auto& o) { o.CallUsed = "CON/P"; }, std::nullopt},
      {"ClaimedScore", [](auto& o) { o.ClaimedScore = " 5"; }, RefusedChoice::ClaimedScore},
      {"ClaimedScoreOfDigits", [](auto& o) { o.ClaimedScore = "012345"; }, std::nullopt},
      {"FirstSerial", counter(""), RefusedChoice::FirstSerial},
      {"LastSerial", counter("2147483647"), std::nullopt},
      {"HexadecimalSerial", counter("$FF"), std::nullopt},
      {"FixedTextNotCounted",
       [](auto& o) {
         o.SentGroupSource = SentSource::Fixed;
         o.SentGroupText = "15 DX";
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh options for every case, so no change carries over into the next.
    ConversionOptions options = TestOptions();
    c.change(options);
    const std::optional<Refusal> refusal = CheckOptions(options, OptionChecks::WithoutFiles);
    // Both sides are optional, so a refusal that should not be there and a missing one fail alike,
    // and the message shows which check spoke.
    EXPECT_EQ(refusal ? std::optional(refusal->choice) : std::nullopt, c.choice) << (refusal ? refusal->message : "");
  }
}

// The plain form without a link, which also runs on Windows, where the SameFile case is skipped.
TEST(SameFileCheckTest, RefusesToWriteOverTheSourceItself) {
  TempDir dir;
  ConversionOptions options = TestOptions();
  options.SourceFile = dir.Write("x1y.log", kHeader + kRecordA);
  EXPECT_EQ(RefusalMessage(options), "Source and Cabrillo file are the same file!");
}

}  // namespace
}  // namespace tarvelo
