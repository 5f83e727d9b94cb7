#include <algorithm>
#include <new>

#include "AdifRecords.h"
#include "CabrilloHeader.h"
#include "ConversionError.h"
#include "ExchangeGroups.h"
#include "LogCheck.h"
#include "QsoFilter.h"
#include "QsoLine.h"
#include "RunTexts.h"
#include "Text.h"
#include "TextFile.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/FileError.h"

namespace tarvelo {
namespace {

// Where the reading stands with respect to the ADIF header.
enum class Phase {
  Undecided,    // only blanks, tabs, line ends and a byte order mark so far
  Header,       // the file begins with text: a header that ends on the line holding "<eoh>"
  MaybeHeader,  // the file begins with a tag: records, unless "<eoh>" comes before the first ends
  Records,
};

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

class Conversion {
 public:
  Conversion(const ConversionOptions& options, ByteSource& source, CabrilloSink& sink, const Progress& progress)
      : options_(options), source_(source), sink_(sink), progress_(progress), filter_(options),
        check_(options) {}

  ConversionResult Run();

 private:
  void Convert();
  // Hands one piece of the current line to the header search or the records, as the phase says.
  void Take(std::string_view piece);
  // The header ended just before `rest`, which begins the records.
  void StartRecords(std::string_view rest);
  // Appends a piece of the current line to the record text, writing the records it completes.
  void Gather(std::string_view piece);
  void Fail(RunOutcome outcome, RunFailure failure);

  const ConversionOptions& options_;
  ByteSource& source_;
  CabrilloSink& sink_;
  const Progress& progress_;
  const QsoFilter filter_;
  ConversionResult result_;
  LineWriter* out_ = nullptr;
  ExchangeState exchange_;
  RecordSplitter records_;
  MarkerScanner headerEnd_{"<eoh>"};
  Phase phase_ = Phase::Undecided;
  bool atFileStart_ = true;
  bool recordEnded_ = false;
  std::int64_t line_ = 0;        // the source line being read, counted from 1
  std::string_view record_;      // the record being converted, for the error message
  std::int64_t recordLine_ = 0;  // where it begins
  std::string qsoLine_;          // the QSO line being made
  QsoFacts facts_;
  LogCheck check_;
};

ConversionResult Conversion::Run() {
  exchange_.sentText = options_.SentGroupText;
  result_.nextSentGroupText = options_.SentGroupText;
  if (LacksContestName(options_)) {
    result_.outcome = RunOutcome::NoContestName;
    return result_;
  }
  try {
    Convert();
  } catch (const RecordTooLong& error) {
    Fail(RunOutcome::RecordError, RecordFailure(error.line, error.what(), error.start));
  } catch (const ConversionError& error) {
    Fail(RunOutcome::RecordError, RecordFailure(recordLine_, error.what(), record_));
  } catch (const FileError& error) {
    Fail(RunOutcome::FileFailure, FileFailureOf(error));
  } catch (const std::bad_alloc&) {
    Fail(RunOutcome::OtherFailure, MessageFailure("Not enough memory to convert \"" + Printable(source_.Name()) + "\"."));
  } catch (const std::exception& error) {
    Fail(RunOutcome::OtherFailure,
         MessageFailure("Converting \"" + Printable(source_.Name()) + "\" failed: " + std::string(error.what())));
  }
  return result_;
}

void Conversion::Fail(RunOutcome outcome, RunFailure failure) {
  sink_.Discard();
  result_.outcome = outcome;
  result_.failure = std::move(failure);
  // The next run numbers the log afresh from where this one began.
  result_.nextSentGroupText = options_.SentGroupText;
}

void Conversion::Convert() {
  LineWriter out(sink_);
  out_ = &out;
  out.WriteLine("START-OF-LOG: 3.0");
  WriteCabrilloHeader(options_, out);

  LineReader source(source_, LetterCase::Capitals, &progress_);
  while (!source.AtEnd()) {
    ++line_;
    headerEnd_.StartLine();
    std::string_view piece;
    bool lineEnds = false;
    while (!lineEnds && source.ReadPiece(piece, lineEnds)) Take(piece);
  }
  // No header end where the file needs one; a file of blanks has neither header nor records.
  if (phase_ == Phase::Header || phase_ == Phase::Undecided) {
    Fail(RunOutcome::NoHeaderEnd, MessageFailure("<EOH> not found - no valid ADIF file!"));
    return;
  }
  if (const std::int64_t line = records_.PendingTextLine(); line != 0) check_.NoteTextWithoutEor(line);
  if (source.TextAfterEndMark()) check_.NoteTextAfterEndMark(source.EndMarkInLine() ? line_ : line_ + 1);

  out.WriteLine("END-OF-LOG:");
  out.Commit();
  result_.qsoLines = check_.QsoCount();
  result_.sent = std::move(exchange_.sent);
  result_.received = std::move(exchange_.received);
  result_.warnings = check_.Warnings();
  // The counter starts the next log at 1; a fixed text stays as the user typed it.
  result_.nextSentGroupText =
      options_.SentGroupSource == SentSource::Fixed && options_.AutoIncrease ? std::string(1, '1') : exchange_.sentText;
}

void Conversion::Take(std::string_view piece) {
  switch (phase_) {
    case Phase::Records:
      Gather(piece);
      return;
    case Phase::Undecided: {
      // The header rule of ADIF: a file whose first character is "<" has none. A byte order mark,
      // blanks and line ends before it do not count.
      if (atFileStart_ && piece.substr(0, 3) == "\xEF\xBB\xBF") piece.remove_prefix(3);
      atFileStart_ = false;
      const std::size_t first = piece.find_first_not_of(" \t");
      if (first == std::string_view::npos) return;
      phase_ = piece[first] == '<' ? Phase::MaybeHeader : Phase::Header;
      piece.remove_prefix(first);
      Take(piece);
      return;
    }
    case Phase::Header:
      if (const std::size_t after = headerEnd_.Scan(piece); after != std::string_view::npos) {
        StartRecords(piece.substr(after));
      }
      return;
    case Phase::MaybeHeader: {
      // "<eoh>" ends a header that begins with a tag only while no record has ended before it.
      const std::size_t after = headerEnd_.Scan(piece);
      if (after != std::string_view::npos) {
        const std::string& pending = records_.Pending();
        const std::string before = pending.substr(pending.size() - std::min<std::size_t>(pending.size(), 4)) +
                                   std::string(piece.substr(0, after));
        if (before.find("<EOR>") == std::string::npos) {
          records_.Clear();
          StartRecords(piece.substr(after));
          return;
        }
      }
      Gather(piece);
      if (recordEnded_ || after != std::string_view::npos) phase_ = Phase::Records;
      return;
    }
  }
}

void Conversion::StartRecords(std::string_view rest) {
  phase_ = Phase::Records;
  Gather(rest);
}

void Conversion::Gather(std::string_view piece) {
  records_.Append(piece, line_, [this](const RecordText& record, std::int64_t line) {
    recordEnded_ = true;
    if (filter_.Active()) {
      // A QSO left out takes no serial number, adds to no group and to no warning.
      switch (filter_.Judge(record)) {
        case QsoFilter::Verdict::Keep: break;
        case QsoFilter::Verdict::OtherContest: ++result_.otherContests; return;
        case QsoFilter::Verdict::OutsidePeriod: ++result_.outsidePeriod; return;
      }
    }
    record_ = record.text();
    recordLine_ = line;
    // What the record may change before it fails, given back when it is left out. Only a counter
    // changes the sent text.
    const bool counting = options_.SentGroupSource == SentSource::Fixed && options_.AutoIncrease;
    const std::string sentText = counting ? exchange_.sentText : std::string();
    const std::size_t sentGroups = exchange_.sent.size();
    const std::size_t receivedGroups = exchange_.received.size();
    try {
      BuildQsoLine(qsoLine_, facts_, record, options_, exchange_);
    } catch (const SerialNumberError&) {
      throw;
    } catch (const ConversionError& error) {
      if (options_.StrictRecords) throw;
      if (counting) exchange_.sentText = sentText;
      exchange_.sent.resize(sentGroups);
      exchange_.received.resize(receivedGroups);
      check_.NoteLeftOut(line, error.what());
      return;
    }
    out_->WriteLine(qsoLine_);
    check_.NoteQso(qsoLine_, facts_, record, line);
  });
}

}  // namespace

ConversionResult RunConversion(const ConversionOptions& options, ByteSource& source, CabrilloSink& sink,
                               const Progress& progress) {
  return Conversion(options, source, sink, progress).Run();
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
