// A run fed its source piece by piece gives what the run that reads the whole source gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "MemoryRun.h"
#include "TestFiles.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/FileError.h"

namespace tarvelo {
namespace {

// All a user learns of a run, as one text.
std::string Seen(const ConversionResult& result, const std::optional<std::string>& file) {
  // The outcome enters as the number of its enum value, and the warnings and groups keep their
  // order, so one string comparison catches a changed count, text or order.
  std::string seen = "outcome " + std::to_string(static_cast<int>(result.outcome)) + ", lines " +
                     std::to_string(result.qsoLines) + ", next " + result.nextSentGroupText + "\n";
  for (const Warning& warning : result.warnings) seen += "warning " + warning.text + "\n";
  for (const std::string& group : result.sent) seen += "sent " + group + "\n";
  for (const std::string& group : result.received) seen += "received " + group + "\n";
  if (result.failure) seen += "failure " + result.failure->text + "\n";
  // The words "no file" stand for a sink that committed nothing, which keeps that case apart from
  // a committed file with no bytes.
  return seen + (file ? *file : std::string("no file"));
}

// Gives the expected text for the piecewise runs: the same options and bytes, but pulled from a
// source by RunConversion.
std::string Whole(const ConversionOptions& options, std::string_view adif) {
  MemorySource source(adif, "the ADIF file");
  MemorySink sink;
  const ConversionResult result = RunConversion(options, source, sink);
  return Seen(result, sink.Committed());
}

// Tells the conversion the full size first, pushes the pieces in order and takes the result from
// Finish. An empty input pushes nothing, so Finish is then the first call after construction.
std::string InPieces(const ConversionOptions& options, std::string_view adif, std::size_t pieceSize) {
  MemorySink sink;
  PieceConversion conversion(options, adif.size(), sink);
  // The last piece may be short, since substr stops at the end: 10 bytes in pieces of 7 are pushed
  // as 7 and 3.
  for (std::size_t at = 0; at < adif.size(); at += pieceSize) {
    // Each piece from storage of its own, gone once it is pushed: the run may not keep it.
    std::string piece(adif.substr(at, pieceSize));
    // False from Push means that the run has ended early. Finish is still called after the loop,
    // because it hands out the result of such a run too.
    if (!conversion.Push(piece)) break;
  }
  const ConversionResult result = conversion.Finish();
  return Seen(result, sink.Committed());
}

struct Input {
  std::string name;
  ConversionOptions options;
  std::string adif;
};

// Each input carries its own options: the .adi files and the texts written out below use the
// shared test options, while the fuzz files bring theirs in their first bytes.
std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(TARVELO_TEST_DATA)) {
    if (entry.path().extension() == ".adi") {
      inputs.push_back({entry.path().filename().string(), test::TestOptions(), test::ReadBytes(entry.path())});
    }
  }
  // The fuzzer's seeds, and the inputs it once found failing.
  for (const char* folder : {TARVELO_FUZZ_CORPUS, TARVELO_TEST_DATA "/fuzz"}) {
    // Both folders must exist, because directory_iterator throws on a missing one.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string bytes = test::ReadBytes(entry.path());
      // A file shorter than the option bytes has no complete options to read, so it is passed over
      // before OptionsFrom looks at its data.
      if (bytes.size() < fuzz::kOptionBytes) continue;
      inputs.push_back({entry.path().filename().string(),
                        fuzz::OptionsFrom(reinterpret_cast<const std::uint8_t*>(bytes.data())),
                        bytes.substr(fuzz::kOptionBytes)});
    }
  }
  const std::string record = "<CALL:5>G4ABC<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>\r\n";
  // These texts put something that spans several bytes where small pieces cut it: a byte order
  // mark, a header end, a CR LF pair. The explicit length 7 counts the end mark, CR, LF and
  // "more".
  for (const auto& [name, adif] : std::vector<std::pair<std::string, std::string>>{
           {"ByteOrderMark", "\xEF\xBB\xBF" + record + record},
           {"HeaderOverPieces", "exported by a logger\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST <EOH>\r\n" + record},
           {"NoHeaderEnd", "a text without a header end\r\n<CALL:5>G4ABC"},
           {"EndMarkThenText", record + std::string("\x1a\r\nmore", 7)},
           {"TextWithoutEor", record + "<CALL:4>W1AW<MODE:2>CW"},
           {"LeftOutRecord", record + "<CALL:4>W1AW<EOR>" + record},
           {"CrLfAcrossPieces", std::string("h<eoh>\r") + "\n" + record + "\r"},
       }) {
    inputs.push_back({name, test::TestOptions(), adif});
  }
  return inputs;
}

TEST(PieceConversionTest, GivesWhatTheRunOfTheWholeSourceGives) {
  for (const Input& input : Inputs()) {
    const std::string whole = Whole(input.options, input.adif);
    // Pieces of 1 and 2 bytes cut through tags, values and line ends, and the last size hands over
    // the input in one piece. The max keeps the step at 1 or more when the input is empty.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64},
                                        std::size_t{4099}, std::max<std::size_t>(input.adif.size(), 1)}) {
      EXPECT_EQ(InPieces(input.options, input.adif, pieceSize), whole) << input.name << ", pieces of " << pieceSize;
    }
  }
}

TEST(PieceConversionTest, ARecordTooLongEndsTheRunAndFurtherPiecesChangeNothing) {
  MemorySink sink;
  // The size given is 0 although bytes follow, and the first push must still return true: the
  // announced size does not limit what may be pushed.
  PieceConversion conversion(test::TestOptions(), 0, sink);
  EXPECT_TRUE(conversion.Push("h<eoh><COMMENT:9>"));
  const std::string piece(std::size_t{1} << 20, 'x');
  bool goesOn = true;
  // Each piece is 1 MiB, so four of them with the open tag pass the 4 MiB limit. The bound of 8
  // ends the loop even if the run never refuses a piece.
  for (int i = 0; i < 8 && goesOn; ++i) goesOn = conversion.Push(piece);
  EXPECT_FALSE(goesOn);
  // This record would be complete by itself, but a run that has ended takes nothing more.
  EXPECT_FALSE(conversion.Push("<CALL:4>W1AW<EOR>"));
  const ConversionResult result = conversion.Finish();
  EXPECT_EQ(result.outcome, RunOutcome::RecordError);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->reason, "The record is longer than 4 MiB (no <EOR>?).");
  EXPECT_FALSE(sink.Committed().has_value());
}

// A source that gives `bytes`, then fails with `error`.
class FailingSource : public ByteSource {
 public:
  // Only a view of the bytes is kept, so the caller's string must outlive the source.
  FailingSource(std::string_view bytes, std::uint64_t size, const FileError& error)
      : bytes_(bytes), size_(size), error_(error) {}
  // The error comes on the read after the last byte was given, or on the first read if there are
  // no bytes. Until then each read copies as much as the buffer takes.
  std::size_t Read(std::span<char> buffer) override {
    if (bytes_.empty()) throw error_;
    const std::size_t size = bytes_.copy(buffer.data(), buffer.size());
    bytes_.remove_prefix(size);
    return size;
  }
  std::uint64_t Size() const override { return size_; }
  const std::string& Name() const override { return name_; }

 private:
  std::string_view bytes_;
  std::uint64_t size_;
  FileError error_;
  std::string name_ = "the ADIF file";
};

TEST(PieceConversionTest, APieceThatCannotBeHadFailsTheRunAsASourceFailingThere) {
  const FileError error("Cannot read", "the ADIF file", std::make_error_code(std::errc::io_error),
                        "The ADIF file changed while it was read; convert it again.");
  const std::string record = "<CALL:5>G4ABC<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>0905<EOR>\r\n";
  const struct {
    std::string name;
    std::string read;  // what was handed over before the failure
    RunOutcome outcome;
  } cases[] = {
      {"NothingRead", "", RunOutcome::FileFailure},
      {"InTheHeader", "exported by <PROGRAMID:4>TE", RunOutcome::FileFailure},
      {"InARecord", "h<eoh>" + record + "<CALL:4>W1", RunOutcome::FileFailure},
      {"AfterWholeRecords", "h<eoh>" + record + record, RunOutcome::FileFailure},
      {"AfterTheEndMark", "h<eoh>" + record + "\x1a", RunOutcome::FileFailure},  // what follows it is read too
      // The run has ended before: it keeps its own result.
      {"AfterTheRunEnded", "h<eoh><COMMENT:9>" + std::string(std::size_t{5} << 20, 'x'), RunOutcome::RecordError},
  };
  for (const auto& c : cases) {
    // The announced size is 100 bytes more than the case provides, so both runs still expect bytes
    // when the failure comes.
    const std::uint64_t size = c.read.size() + 100;
    FailingSource source(c.read, size, error);
    MemorySink wholeSink;
    const std::string whole = Seen(RunConversion(test::TestOptions(), source, wholeSink), wholeSink.Committed());

    MemorySink sink;
    PieceConversion conversion(test::TestOptions(), size, sink);
    if (!c.read.empty()) conversion.Push(c.read);
    // Fail takes the place of Finish here. What Push returned is ignored, since in the last case
    // the run has already ended with its record error, which Fail must leave as it is.
    const ConversionResult result = conversion.Fail(error);
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(Seen(result, sink.Committed()), whole) << c.name;
    // The record error has its own text, so only the file failures are compared with what the
    // error says.
    if (c.outcome == RunOutcome::FileFailure) {
      ASSERT_TRUE(result.failure.has_value()) << c.name;
      EXPECT_EQ(result.failure->text, error.what()) << c.name;
      EXPECT_FALSE(sink.Committed().has_value()) << c.name;
    }
  }
}

}  // namespace
}  // namespace tarvelo
