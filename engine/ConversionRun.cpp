#include "ConversionRun.h"

#include <filesystem>
#include <system_error>

#include "AdifRecords.h"
#include "CabrilloHeader.h"
#include "ConversionError.h"
#include "QsoLine.h"
#include "Text.h"
#include "TextFile.h"

namespace tarvelo {
namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kPreviewTooBig =
    "Destimation file  is  too  big \nto show it on the screen.\nPlease open it with Notepad.";

struct SourceSurvey {
  std::int64_t lineCount = 0;
  bool hasHeaderEnd = false;
  bool startsWithTag = false;
};

// The counting pass: lines for the progress range, and what tells a header apart.
SourceSurvey SurveySource(const std::string& path) {
  SourceSurvey survey;
  LineReader source(path);
  MarkerScanner headerEnd("<eoh>");
  std::string_view piece;
  bool lineEnds = true;
  bool first = true;
  while (source.ReadPiece(piece, lineEnds)) {
    if (first) survey.startsWithTag = !piece.empty() && piece.front() == '<';
    first = false;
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
  // Reads the header up to the line that holds "<eoh>", the rest of that line starting the first
  // record; false when no line holds it.
  bool SkipHeader(LineReader& source);
  // Reads the remaining lines and writes a QSO line for every record.
  void ConvertRecords(LineReader& source);
  // Appends a piece of a line to the record text, writing the records it completes.
  void Gather(std::string_view piece);

  ConversionOptions& options_;
  ConversionHost& host_;
  LineWriter* out_ = nullptr;
  GroupList sent_;
  GroupList received_;
  RecordSplitter records_;
  std::string_view record_;  // the record being converted, for the error message
  std::string line_;         // the QSO line being made
};

RunOutcome Conversion::Run() {
  const SourceSurvey survey = SurveySource(options_.SourceFile);
  host_.SetProgressRange(survey.lineCount);

  const std::string outputPath = OutputPathFor(options_);
  LineWriter out(outputPath);
  out_ = &out;
  out.WriteLine("START-OF-LOG: 3.0");
  if (!WriteCabrilloHeader(options_, host_, out)) return RunOutcome::NoContestName;

  sent_.clear();
  received_.clear();
  LineReader source(options_.SourceFile, LetterCase::Capitals);
  host_.SetProgressPosition(0);
  host_.SetProgressVisible(true);
  try {
    // A file that begins with a tag has no header (the ADIF rule).
    const bool headerless = !survey.hasHeaderEnd && survey.startsWithTag;
    if (!headerless && !SkipHeader(source)) {
      host_.ShowBox(BoxIcon::Error, kErrorCaption, "<EOH> not found - no valid ADIF file!");
      source.Close();
      out.Close();
      host_.SetProgressVisible(false);
      return RunOutcome::NoHeaderEnd;
    }
    ConvertRecords(source);
  } catch (const ConversionError&) {
    const std::string message = "Error in line " + std::string(record_);
    source.Close();
    out.Close();
    host_.ShowBox(BoxIcon::Error, kErrorCaption, message);
    return RunOutcome::RecordError;
  }

  host_.SetProgressVisible(false);
  out.WriteLine("END-OF-LOG:");
  out.Close();
  source.Close();

  host_.ShowBox(BoxIcon::Information, "Information", SummaryText(outputPath, sent_, received_));
  if (!host_.LoadPreview(outputPath)) {
    host_.ShowBox(BoxIcon::Warning, "Information", kPreviewTooBig);
    return RunOutcome::PreviewTooBig;
  }
  host_.ShowPreview(UpperCase(FileNameOf(outputPath)));
  if (options_.SentGroupSource == SentSource::Fixed) {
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
    std::string_view piece;
    bool lineEnds = false;
    while (!lineEnds && source.ReadPiece(piece, lineEnds)) Gather(piece);
  }
}

void Conversion::Gather(std::string_view piece) {
  records_.Append(piece, [this](const RecordText& record) {
    record_ = record.text();
    BuildQsoLine(line_, record, options_, host_, sent_, received_);
    out_->WriteLine(line_);
  });
}

}  // namespace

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
  if (!std::filesystem::exists(options.SourceFile, error)) return "File \"" + options.SourceFile + "\" not exist!";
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

std::string SummaryText(const std::string& outputPath, const GroupList& sent, const GroupList& received) {
  std::string text = "Cabrillo file is saved as:\n" + outputPath + "\n\n";
  text += GroupsPart(sent, "No SENT GROUPS groups added to the Cabrillo file - please check your ADIF file!!!)",
                     "SENT GROUP: '", "' is put to Cabrillo file", "SENT GROUPS in Cabrillo file (examples): ");
  text += "\n\n";
  text += GroupsPart(received, "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!!!)",
                     "RCVD GROUP: '", "' is put to Cabrillo file", "RCVD GROUPS in Cabrillo file (examples): ");
  text += "\n";
  return text;
}

RunOutcome RunConversion(ConversionOptions& options, ConversionHost& host) {
  if (const auto message = CheckOptions(options)) {
    host.ShowBox(BoxIcon::Error, kErrorCaption, *message);
    return RunOutcome::Refused;
  }
  try {
    return Conversion(options, host).Run();
  } catch (const FileError& failure) {
    host.ShowFailure(failure.what());
    return RunOutcome::FileFailure;
  }
}

}  // namespace tarvelo
