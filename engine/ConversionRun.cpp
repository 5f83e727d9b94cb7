#include <algorithm>
#include <new>
#include <optional>

#include "AdifReader.h"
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
      : options_(options), source_(source), sink_(sink), progress_(progress), filter_(options), maker_(options),
        check_(options) {}

  ConversionResult Run();

 private:
  void Convert();
  // Writes the QSO line of one record, or notes why it was left out.
  void Take(const RecordText& record, std::int64_t line);
  void Fail(RunOutcome outcome, RunFailure failure);

  const ConversionOptions& options_;
  ByteSource& source_;
  CabrilloSink& sink_;
  const Progress& progress_;
  const QsoFilter filter_;
  ConversionResult result_;
  LineWriter* out_ = nullptr;
  ExchangeState exchange_;
  std::optional<AdifReader> reader_;
  std::string_view record_;      // the record being converted, for the error message
  std::int64_t recordLine_ = 0;  // where it begins
  QsoLineMaker maker_;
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

  // The reader outlives this function: a failing record's text, which the error shows, is in its buffer.
  AdifReader& source = reader_.emplace(source_, &progress_);
  if (!source.SkipHeader()) {
    Fail(RunOutcome::NoHeaderEnd, MessageFailure("<EOH> not found - no valid ADIF file!"));
    return;
  }
  RecordText record;
  std::int64_t line = 0;
  while (source.NextRecord(record, line)) Take(record, line);
  if (const std::int64_t at = source.TextWithoutEorLine(); at != 0) check_.NoteTextWithoutEor(at);
  if (const std::int64_t at = source.TextAfterEndMarkLine(); at != 0) check_.NoteTextAfterEndMark(at);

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

void Conversion::Take(const RecordText& record, std::int64_t line) {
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
  std::string_view qsoLine;
  try {
    qsoLine = maker_.Write(*out_, facts_, record, exchange_);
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
  check_.NoteQso(qsoLine, facts_, record, line);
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
