#include "run/RunTexts.h"

#include "files/FilePaths.h"
#include "options/CallUsed.h"
#include "text/Text.h"
#include "tarvelo/Conversion.h"

namespace tarvelo {
namespace {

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

// "\nM QSOs <what> were left out." ("1 QSO <what> was left out."), or nothing when M is 0.
std::string LeftOutLine(std::int64_t count, std::string_view what) {
  if (count == 0) return "";
  std::string line(1, '\n');
  line.append(std::to_string(count)).append(count == 1 ? " QSO " : " QSOs ").append(what);
  line.append(count == 1 ? " was left out." : " were left out.");
  return line;
}

}  // namespace

std::string RecordErrorText(std::int64_t line, std::string_view reason, std::string_view record) {
  std::string text = "Error in line " + std::to_string(line) + ": ";
  text += reason;
  text += '\n';
  // A log must not send escape sequences to the user's terminal.
  text += Printable(record.substr(0, kRecordShown));
  if (record.size() > kRecordShown) text += "...";
  return text;
}

std::string OutputPathFor(const ConversionOptions& options) {
  if (!options.OutputFile.empty()) return options.OutputFile;
  std::string path = options.SourceFile.substr(0, FileNameStart(options.SourceFile));
  for (char c : CallUsedOf(options)) path += (c == '/' || c == '\\') ? '_' : LowerChar(c);
  path += ".log";
  return path;
}

std::string ContestNameFromAnswer(std::string_view answer) { return UpperCase(Trim(answer)); }

std::string SummaryText(const ConversionResult& result, std::string_view shownPath) {
  std::string text = "Cabrillo file is saved as:\n" + Printable(shownPath) + "\n";
  text += result.qsoLines == 1 ? std::string("1 QSO line written.")
                               : std::to_string(result.qsoLines) + " QSO lines written.";
  text += LeftOutLine(result.outsidePeriod, "outside the contest period");
  text += LeftOutLine(result.otherContests, "of other contests (CONTEST_ID)");
  text += "\n\n";
  text += GroupsPart(result.sent, "No SENT GROUPS added to the Cabrillo file - please check your ADIF file!",
                     "SENT GROUP: '", "' is put to Cabrillo file", "SENT GROUPS in Cabrillo file (examples): ");
  text += "\n\n";
  text += GroupsPart(result.received, "No RCVD GROUPS added to the Cabrillo file - please check your ADIF file!",
                     "RCVD GROUP: '", "' is put to Cabrillo file", "RCVD GROUPS in Cabrillo file (examples): ");
  text += "\n";
  return text;
}

std::string SummaryBoxText(const ConversionResult& result, std::string_view shownPath) {
  std::string text = SummaryText(result, shownPath);
  if (result.warnings.empty()) return text;
  text += "\nBefore you send this log, check:\n";
  for (const Warning& warning : result.warnings) text += "- " + warning.text + "\n";
  return text;
}

}  // namespace tarvelo
