#include "ConversionRun.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "AdifRecords.h"
#include "CabrilloHeader.h"
#include "ConversionError.h"
#include "LogCheck.h"
#include "QsoLine.h"
#include "Text.h"
#include "TextFile.h"

namespace tarvelo {
namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kPreviewTooBig = "The Cabrillo file is too big to show it on the screen.\nPlease open it with a text editor.";
constexpr std::size_t kRecordShown = 300;  // characters of a failing record in its message

struct SourceSurvey {
  std::int64_t lineCount = 0;
  bool hasHeaderEnd = false;
  bool startsWithTag = false;  // the first character past a byte order mark and blanks is "<"
};

// Whether a file's first character, past a UTF-8 byte order mark, blanks, tabs and line ends, is
// "<", told from its pieces as they arrive.
class FirstCharacter {
 public:
  void Scan(std::string_view piece) {
    if (found_) return;
    if (atFileStart_ && piece.substr(0, 3) == "\xEF\xBB\xBF") piece.remove_prefix(3);
    atFileStart_ = false;
    const std::size_t at = piece.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos) return;
    found_ = true;
    isTag_ = piece[at] == '<';
  }
  bool IsTag() const { return isTag_; }

 private:
  bool atFileStart_ = true;
  bool found_ = false;
  bool isTag_ = false;
};

// The counting pass: lines for the progress range, and what tells a header apart.
SourceSurvey SurveySource(const std::string& path) {
  SourceSurvey survey;
  LineReader source(path);
  MarkerScanner headerEnd("<eoh>");
  FirstCharacter first;
  std::string_view piece;
  bool lineEnds = true;
  while (source.ReadPiece(piece, lineEnds)) {
    first.Scan(piece);
    if (!survey.hasHeaderEnd) survey.hasHeaderEnd = headerEnd.Scan(piece) != std::string_view::npos;
    if (lineEnds) {
      ++survey.lineCount;
      headerEnd.StartLine();
      // Past the header only the lines are counted, which needs no line handed out one by one.
      if (survey.hasHeaderEnd) {
        survey.lineCount += source.CountRemainingLines();
        break;
      }
    }
  }
  survey.lineCount = std::max<std::int64_t>(survey.lineCount, 1);
  survey.startsWithTag = first.IsTag();
  return survey;
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string GroupsPart(const GroupList& groups, std::string_view none, std::string_view oneBefore,
                       std::string_view oneAfter, std::string_view many) {
  if (groups.empty()) return std::string(none);
  if (groups.size() == 1) return std::string(oneBefore) + groups.front() + std::string(oneAfter);
  std::string text(many);
  for (std::size_t i = 0; i < groups.size() && i < kGroupsKept; ++i) {
    if (i > 0) text += ", ";
    text += groups[i];
  }
  return text;
}

class Conversion {
 public:
  Conversion(ConversionOptions& options, ConversionHost& host) : options_(options), host_(host) {}

  RunOutcome Run();

 private:
  RunOutcome Convert(const std::string& contest);
  // Reads the header up to the line that holds "<eoh>", the rest of that line starting the first
  // record; false when no line holds it.
  bool SkipHeader(LineReader& source);
  // Reads the remaining lines and writes a QSO line for every record.
  void ConvertRecords(LineReader& source);
  // Appends a piece of the current line to the record text, writing the records it completes.
  void Gather(std::string_view piece);
  // Ends a failed run: the progress display hidden, the message shown.
  RunOutcome Fail(RunOutcome outcome, const std::string& message);

  ConversionOptions& options_;
  ConversionHost& host_;
  LineWriter* out_ = nullptr;
  GroupList sent_;
  GroupList received_;
  RecordSplitter records_;
  std::int64_t line_ = 0;           // the source line being read, counted from 1
  std::string_view record_;         // the record being converted, for the error message
  std::int64_t recordLine_ = 0;     // where it begins
  std::string qsoLine_;             // the QSO line being made
  QsoFacts facts_;
  LogCheck check_;
  bool progressShown_ = false;
};

RunOutcome Conversion::Run() {
  // Asked before any file is read or made, so that Cancel leaves everything as it was.
  const std::optional<std::string> contest = ContestNameFor(options_, host_);
  if (!contest) return RunOutcome::NoContestName;
  try {
    return Convert(*contest);
  } catch (const FileError& failure) {
    return Fail(RunOutcome::FileFailure, failure.what());
  } catch (const std::bad_alloc&) {
    return Fail(RunOutcome::OtherFailure, "Not enough memory to convert \"" + options_.SourceFile + "\".");
  } catch (const std::exception& failure) {
    return Fail(RunOutcome::OtherFailure,
                "Converting \"" + options_.SourceFile + "\" failed: " + std::string(failure.what()));
  }
}

RunOutcome Conversion::Fail(RunOutcome outcome, const std::string& message) {
  if (progressShown_) host_.SetProgressVisible(false);
  if (outcome == RunOutcome::RecordError || outcome == RunOutcome::NoHeaderEnd) {
    host_.ShowBox(BoxIcon::Error, kErrorCaption, message);
  } else {
    host_.ShowFailure(message);
  }
  return outcome;
}

RunOutcome Conversion::Convert(const std::string& contest) {
  const SourceSurvey survey = SurveySource(options_.SourceFile);
  host_.SetProgressRange(survey.lineCount);

  const std::string outputPath = OutputPathFor(options_);
  // Until Commit() the lines go to a temporary file, which every other end removes.
  LineWriter out(outputPath);
  out_ = &out;
  out.WriteLine("START-OF-LOG: 3.0");
  WriteCabrilloHeader(options_, contest, out);

  sent_.clear();
  received_.clear();
  LineReader source(options_.SourceFile, LetterCase::Capitals);
  host_.SetProgressPosition(0);
  host_.SetProgressVisible(true);
  progressShown_ = true;
  try {
    // A file that begins with a tag has no header (the ADIF rule); a byte order mark, blanks and
    // line ends before it do not count.
    const bool headerless = !survey.hasHeaderEnd && survey.startsWithTag;
    if (!headerless && !SkipHeader(source)) {
      out.Discard();
      return Fail(RunOutcome::NoHeaderEnd, "<EOH> not found - no valid ADIF file!");
    }
    ConvertRecords(source);
    if (const std::int64_t line = records_.PendingTextLine(); line != 0) check_.NoteTextWithoutEor(line);
    if (source.TextAfterEndMark()) check_.NoteTextAfterEndMark(source.EndMarkInLine() ? line_ : line_ + 1);
  } catch (const RecordTooLong& error) {
    out.Discard();
    return Fail(RunOutcome::RecordError, RecordErrorText(error.line, error.what(), error.start));
  } catch (const ConversionError& error) {
    out.Discard();
    return Fail(RunOutcome::RecordError, RecordErrorText(recordLine_, error.what(), record_));
  }

  host_.SetProgressVisible(false);
  progressShown_ = false;
  out.WriteLine("END-OF-LOG:");
  out.Commit();
  source.Close();

  host_.ShowSummary(SummaryText(outputPath, check_.QsoCount(), sent_, received_), check_.Warnings());
  if (!host_.LoadPreview(outputPath)) {
    host_.ShowBox(BoxIcon::Warning, "Information", kPreviewTooBig);
    return RunOutcome::PreviewTooBig;
  }
  host_.ShowPreview(UpperCase(FileNameOf(outputPath)));
  // The counter starts the next log at 1; a fixed text stays as the user typed it.
  if (options_.SentGroupSource == SentSource::Fixed && options_.AutoIncrease) {
    // Not `= "1"`: at -O3 GCC 12 gives a false -Wrestrict warning for that (its bug 105329).
    options_.SentGroupText = std::string(1, '1');
    host_.UpdateSentGroupText(options_.SentGroupText);
  }
  return RunOutcome::Completed;
}

bool Conversion::SkipHeader(LineReader& source) {
  MarkerScanner headerEnd("<eoh>");
  do {
    host_.StepProgress();
    ++line_;
    headerEnd.StartLine();
    std::string_view piece;
    bool lineEnds = false;
    while (!lineEnds && source.ReadPiece(piece, lineEnds)) {
      if (const std::size_t after = headerEnd.Scan(piece); after != std::string_view::npos) {
        Gather(piece.substr(after));
        while (!lineEnds && source.ReadPiece(piece, lineEnds)) Gather(piece);
        return true;
      }
    }
  } while (!source.AtEnd());
  return false;
}

void Conversion::ConvertRecords(LineReader& source) {
  while (!source.AtEnd()) {
    host_.StepProgress();
    host_.PumpEvents();
    ++line_;
    std::string_view piece;
    bool lineEnds = false;
    while (!lineEnds && source.ReadPiece(piece, lineEnds)) Gather(piece);
  }
}

void Conversion::Gather(std::string_view piece) {
  records_.Append(piece, line_, [this](const RecordText& record, std::int64_t line) {
    record_ = record.text();
    recordLine_ = line;
    BuildQsoLine(qsoLine_, facts_, record, options_, host_, sent_, received_);
    out_->WriteLine(qsoLine_);
    check_.NoteQso(qsoLine_, facts_, record, line);
  });
}

}  // namespace

std::string RecordErrorText(std::int64_t line, std::string_view reason, std::string_view record) {
  std::string text = "Error in line " + std::to_string(line) + ": ";
  text += reason;
  text += '\n';
  const std::size_t shown = std::min(record.size(), kRecordShown);
  for (const char c : record.substr(0, shown)) {
    // A log must not send escape sequences to the user's terminal.
    const auto code = static_cast<unsigned char>(c);
    text += code < 32 || code == 127 ? '?' : c;
  }
  if (record.size() > kRecordShown) text += "...";
  return text;
}

std::optional<std::string> CheckOptions(const ConversionOptions& options) {
  if (options.CallUsed.empty()) return "Used call is required!";
  if (options.SentGroupSource == SentSource::Field && options.SentGroupField.empty()) {
    return "ADIF field name is required!";
  }
  if (options.ReceivedGroupSource == ReceivedSource::Field && options.ReceivedGroupField.empty()) {
    return "ADIF field name is required!";
  }
  if (options.ContestIndex == 0) return "Select Contest name!";
  if (options.SourceFile.empty()) return "No source file!";
  std::error_code error;
  if (!std::filesystem::exists(options.SourceFile, error)) {
    return "File \"" + options.SourceFile + "\" does not exist!";
  }
  // A folder, FIFO or device is no log, and reading one may never end.
  if (!std::filesystem::is_regular_file(options.SourceFile, error)) {
    return "File \"" + options.SourceFile + "\" is not a regular file!";
  }
  // Creating the output must never destroy the log it is made from.
  if (std::filesystem::equivalent(options.SourceFile, OutputPathFor(options), error)) {
    return "Source and Cabrillo file are the same file!";
  }
  return std::nullopt;
}

std::string OutputPathFor(const ConversionOptions& options) {
  if (!options.OutputFile.empty()) return options.OutputFile;
  const std::size_t slash = options.SourceFile.rfind('/');
  std::string path = slash == std::string::npos ? std::string() : options.SourceFile.substr(0, slash + 1);
  for (char c : options.CallUsed) path += (c == '/' || c == '\\') ? '_' : LowerChar(c);
  path += ".log";
  return path;
}

std::string SummaryText(const std::string& outputPath, std::int64_t qsoLines, const GroupList& sent,
                        const GroupList& received) {
  std::string text = "Cabrillo file is saved as:\n" + outputPath + "\n";
  text += qsoLines == 1 ? std::string("1 QSO line written.") : std::to_string(qsoLines) + " QSO lines written.";
  text += "\n\n";
  text += GroupsPart(sent, "No SENT GROUPS added to the Cabrillo file - please check your ADIF file!", "SENT GROUP: '",
                     "' is put to Cabrillo file", "SENT GROUPS in Cabrillo file (examples): ");
  text += "\n\n";
  text += GroupsPart(received, "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!",
                     "RCVD GROUP: '", "' is put to Cabrillo file", "RCVD GROUPS in Cabrillo file (examples): ");
  text += "\n";
  return text;
}

std::string SummaryBoxText(const std::string& summary, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return summary;
  std::string text = summary + "\nBefore you send this log, check:\n";
  for (const std::string& warning : warnings) text += "- " + warning + "\n";
  return text;
}

RunOutcome RunConversion(ConversionOptions& options, ConversionHost& host) {
  if (const auto message = CheckOptions(options)) {
    host.ShowBox(BoxIcon::Error, kErrorCaption, *message);
    return RunOutcome::Refused;
  }
  return Conversion(options, host).Run();
}

}  // namespace tarvelo
