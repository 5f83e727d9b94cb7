#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "adif/AdifReader.h"
#include "cabrillo/CabrilloHeader.h"
#include "run/ConversionError.h"
#include "cabrillo/ExchangeGroups.h"
#include "check/LogCheck.h"
#include "options/QsoFilter.h"
#include "cabrillo/QsoLine.h"
#include "run/RunTexts.h"
#include "text/Text.h"
#include "files/TextFile.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/FileError.h"

namespace tarvelo {
namespace {

RunFailure RecordFailure(std::int64_t line, std::string_view reason, std::string_view record) {
  RunFailure failure;
  failure.line = line;
  failure.reason = reason;
  failure.record = record.substr(0, kRecordShown + 1);
  failure.text = RecordErrorText(line, reason, record);
  return failure;
}

RunFailure FileFailureOf(const FileError& error) {
  RunFailure failure;
  failure.path = error.Path();
  failure.operation = error.Operation();
  failure.error = error.code();
  failure.text = error.what();
  return failure;
}

RunFailure MessageFailure(std::string text) {
  RunFailure failure;
  failure.text = std::move(text);
  return failure;
}

bool LacksContestName(const ConversionOptions& options) {
  return options.Contest != nullptr && options.Contest->asksName && options.ContestName.empty();
}

// Thrown by a PieceSource that has handed over all its pieces so far: the run stops where it is,
// to go on with the next piece. Not a std::exception: no failure handler may take it.
struct MoreBytesToCome {};

// The pieces of a PieceConversion, read as they come.
class PieceSource : public ByteSource {
 public:
  explicit PieceSource(std::uint64_t size) : size_(size) {}
  std::size_t Read(std::span<char> buffer) override {
    if (failure_) throw *failure_;
    if (piece_.empty()) {
      if (ended_) return 0;
      throw MoreBytesToCome{};
    }
    const std::size_t size = std::min(buffer.size(), piece_.size());
    std::memcpy(buffer.data(), piece_.data(), size);
    piece_.remove_prefix(size);
    return size;
  }
  std::uint64_t Size() const override { return size_; }
  const std::string& Name() const override { return name_; }
  void Hand(std::string_view piece) { piece_ = piece; }
  void End() { ended_ = true; }
  // The next read throws `error`.
  void FailWith(const FileError& error) { failure_ = error; }

 private:
  std::uint64_t size_;
  std::string_view piece_;
  bool ended_ = false;
  std::optional<FileError> failure_;
  std::string name_ = "the ADIF file";
};

// One run, in stages, so that it can stop where its source has no bytes yet and go on later.
class Conversion {
 public:
  Conversion(const ConversionOptions& options, ByteSource& source, CabrilloSink& sink, const Progress& progress)
      : options_(options), source_(source), sink_(sink), progress_(progress), filter_(options), maker_(options),
        check_(options, maker_.Plan(), maker_.Columns()) {}

  // Runs as far as the source's bytes go; true when the run has ended.
  bool Continue();
  ConversionResult TakeResult() { return std::move(result_); }

 private:
  // Each stage may be entered again after MoreBytesToCome, and does only what is left of it.
  enum class Stage { Start, Header, Records, Tail, Ended };

  // The stages from stage_ on; throws MoreBytesToCome, and the failures Continue reports.
  void Advance();
  // Writes the QSO line of one record, or notes why it was left out.
  void Take(const RecordText& record, std::int64_t line);
  void Fail(RunOutcome outcome, RunFailure failure);

  const ConversionOptions& options_;
  ByteSource& source_;
  CabrilloSink& sink_;
  const Progress& progress_;
  const QsoFilter filter_;
  ConversionResult result_;
  Stage stage_ = Stage::Start;
  std::optional<LineWriter> out_;
  ExchangeState exchange_;
  // The reader outlives the run's stages: a failing record's text, which the error shows, is in its buffer.
  std::optional<AdifReader> reader_;
  RecordText record_;
  std::string_view recordText_;  // the record whose failure ends the run, for the error message
  std::int64_t recordLine_ = 0;  // where it begins
  std::string sentTextBefore_;   // a counter's sent text before the record, given back when it is left out
  QsoLineMaker maker_;
  QsoFacts facts_;
  LogCheck check_;
};

bool Conversion::Continue() {
  if (stage_ == Stage::Ended) return true;
  if (stage_ == Stage::Start) {
    exchange_.sentText = options_.SentGroupText;
    result_.nextSentGroupText = options_.SentGroupText;
    if (LacksContestName(options_)) {
      result_.outcome = RunOutcome::NoContestName;
      stage_ = Stage::Ended;
      return true;
    }
  }
  try {
    Advance();
  } catch (const MoreBytesToCome&) {
    return false;
  } catch (const RecordTooLong& error) {
    Fail(RunOutcome::RecordError, RecordFailure(error.line, error.what(), error.start));
  } catch (const ConversionError& error) {
    Fail(RunOutcome::RecordError, RecordFailure(recordLine_, error.what(), recordText_));
  } catch (const FileError& error) {
    Fail(RunOutcome::FileFailure, FileFailureOf(error));
  } catch (const std::bad_alloc&) {
    Fail(RunOutcome::OtherFailure, MessageFailure("Not enough memory to convert \"" + Printable(source_.Name()) + "\"."));
  } catch (const std::exception& error) {
    Fail(RunOutcome::OtherFailure,
         MessageFailure("Converting \"" + Printable(source_.Name()) + "\" failed: " + std::string(error.what())));
  }
  stage_ = Stage::Ended;
  return true;
}

void Conversion::Fail(RunOutcome outcome, RunFailure failure) {
  sink_.Discard();
  result_.outcome = outcome;
  result_.failure = std::move(failure);
  // The next run numbers the log afresh from where this one began.
  result_.nextSentGroupText = options_.SentGroupText;
}

void Conversion::Advance() {
  if (stage_ == Stage::Start) {
    LineWriter& out = out_.emplace(sink_);
    out.WriteLine("START-OF-LOG: 3.0");
    WriteCabrilloHeader(options_, out);
    reader_.emplace(source_, &progress_);
    stage_ = Stage::Header;
  }
  AdifReader& source = *reader_;
  if (stage_ == Stage::Header) {
    if (!source.SkipHeader()) {
      Fail(RunOutcome::NoHeaderEnd, MessageFailure("<EOH> not found - no valid ADIF file!"));
      stage_ = Stage::Ended;
      return;
    }
    stage_ = Stage::Records;
  }
  if (stage_ == Stage::Records) {
    std::int64_t line = 0;
    while (source.NextRecord(record_, line)) Take(record_, line);
    if (const std::int64_t at = source.TextWithoutEorLine(); at != 0) check_.NoteTextWithoutEor(at);
    stage_ = Stage::Tail;
  }
  // The text after an end mark may be read piece by piece: this stage may be entered again.
  if (const std::int64_t at = source.TextAfterEndMarkLine(); at != 0) check_.NoteTextAfterEndMark(at);

  LineWriter& out = *out_;
  out.WriteLine("END-OF-LOG:");
  out.Commit();
  result_.qsoLines = check_.QsoCount();
  result_.sent = std::move(exchange_.sent);
  result_.received = std::move(exchange_.received);
  result_.warnings = check_.Warnings();
  // The counter starts the next log at 1; a fixed text stays as the user typed it.
  result_.nextSentGroupText = maker_.Counts() ? std::string(1, '1') : exchange_.sentText;
  stage_ = Stage::Ended;
}

void Conversion::Take(const RecordText& record, std::int64_t line) {
  if (filter_.Active()) {
    // A QSO left out takes no serial number, adds to no group and to no warning.
    switch (filter_.Judge(record)) {
      case QsoFilter::Verdict::Keep: break;
      case QsoFilter::Verdict::OtherContest: ++result_.otherContests; return;
      case QsoFilter::Verdict::OutsidePeriod: ++result_.outsidePeriod; return;
    }
  }
  // What the record may change before it fails, given back when it is left out: only a counter
  // changes the sent text (a line remembers its groups once nothing can fail).
  const bool counting = maker_.Counts();
  if (counting) sentTextBefore_ = exchange_.sentText;
  // The record whose failure ends the run, for its message.
  const auto failing = [&] {
    recordText_ = record.text();
    recordLine_ = line;
  };
  RecordFault fault;
  std::string_view qsoLine;
  try {
    qsoLine = maker_.BuildQsoLine(*out_, facts_, record, exchange_, fault);
  } catch (const SerialNumberError&) {
    failing();
    throw;
  }
  if (fault) {
    if (options_.StrictRecords) {
      failing();
      ThrowFault(fault);
    }
    if (counting) exchange_.sentText = sentTextBefore_;
    check_.NoteLeftOut(line, fault);
    return;
  }
  check_.NoteQso(qsoLine, facts_, record, line);
  out_->AddLine(qsoLine.size());  // the line stays where it was laid out until then
}

}  // namespace

ConversionResult RunConversion(const ConversionOptions& options, ByteSource& source, CabrilloSink& sink,
                               const Progress& progress) {
  Conversion conversion(options, source, sink, progress);
  conversion.Continue();  // a source that returns its bytes runs it to the end
  return conversion.TakeResult();
}

struct PieceConversion::Run {
  Run(const ConversionOptions& options, std::uint64_t size, CabrilloSink& sink, const Progress& progress)
      : options(options), progress(progress), source(size), conversion(this->options, source, sink, this->progress) {}
  ConversionOptions options;
  Progress progress;
  PieceSource source;
  Conversion conversion;
  bool ended = false;
};

PieceConversion::PieceConversion(const ConversionOptions& options, std::uint64_t size, CabrilloSink& sink,
                                 const Progress& progress)
    : run_(std::make_unique<Run>(options, size, sink, progress)) {}

PieceConversion::~PieceConversion() = default;

bool PieceConversion::Push(std::string_view piece) {
  if (run_->ended) return false;
  run_->source.Hand(piece);
  run_->ended = run_->conversion.Continue();
  run_->source.Hand({});
  return !run_->ended;
}

ConversionResult PieceConversion::Finish() {
  run_->source.End();
  run_->conversion.Continue();
  run_->ended = true;
  return run_->conversion.TakeResult();
}

ConversionResult PieceConversion::Fail(const FileError& error) {
  // A run that has not ended waits in a read of its source, which throws the error when it goes on.
  run_->source.FailWith(error);
  return Finish();
}

ConversionResult ConvertFile(const ConversionOptions& options, const Progress& progress) {
  ConversionResult result;
  result.nextSentGroupText = options.SentGroupText;
  if (LacksContestName(options)) {
    result.outcome = RunOutcome::NoContestName;
    return result;
  }
  try {
    FileSource source(options.SourceFile);
    FileSink sink(OutputPathFor(options));
    return RunConversion(options, source, sink, progress);
  } catch (const FileError& error) {
    result.outcome = RunOutcome::FileFailure;
    result.failure = FileFailureOf(error);
    return result;
  }
}

}  // namespace tarvelo
