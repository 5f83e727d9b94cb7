#include "run/RunTexts.h"

#include <algorithm>
#include <filesystem>

#include "files/FileChecks.h"
#include "files/FilePaths.h"
#include "options/CallUsed.h"
#include "options/QsoFilter.h"
#include "cabrillo/QsoLine.h"
#include "text/Text.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Layout.h"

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

// The message for a part given for `side` that the contest's line has not; none when all are its.
std::optional<std::string> UnknownPart(const ConversionOptions& options, Side side) {
  const ContestLayout& layout = *options.Contest->layout;
  for (const ConversionOptions::PartChoice& choice : side == Side::Sent ? options.SentParts : options.ReceivedParts) {
    if (layout.Find(side, choice.label) != nullptr) continue;
    const std::string_view which = side == Side::Sent ? "sent" : "received";
    std::string message(1, '"');
    message.append(Printable(choice.label)).append("\" is no ").append(which).append(" part of the ");
    message.append(options.Contest->asksName ? std::string("other contests'") : Printable(options.Contest->name));
    message.append(" line; its ").append(which).append(" parts are: ");
    for (std::size_t i = 0; i < layout.PartsOf(side).size(); ++i) {
      message.append(i > 0 ? ", " : "").append(layout.PartsOf(side)[i].label);
    }
    if (layout.PartsOf(side).empty()) message.append("none");
    message.append(".");
    return message;
  }
  return std::nullopt;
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

std::optional<Refusal> FindRefusal(const ConversionOptions& options, bool withFiles) {
  const auto refuse = [](RefusedChoice choice, std::string message) { return Refusal{choice, std::move(message)}; };
  const std::string_view call = CallUsedOf(options);
  if (call.empty()) return refuse(RefusedChoice::Call, "Used call is required!");
  const auto callCharacter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; };
  if (!std::all_of(call.begin(), call.end(), callCharacter)) {
    return refuse(RefusedChoice::Call, "The call used may hold only letters, digits and \"/\"!");
  }
  if (call.size() > kLongestCallUsed) {
    return refuse(RefusedChoice::Call,
                  "The call used is longer than " + std::to_string(kLongestCallUsed) + " characters!");
  }
  // A file of such a name cannot be made, copied or sent on Windows, wherever it is made.
  if (options.OutputFile.empty()) {
    const std::string output = OutputPathFor(options);
    const std::string name = output.substr(FileNameStart(output));
    if (IsWindowsDeviceName(name)) {
      return refuse(RefusedChoice::OutputName,
                    "The call used gives the file name \"" + name + "\", which Windows keeps for a device.");
    }
  }
  const std::string_view score = options.ClaimedScore;
  if (score.empty() || !std::all_of(score.begin(), score.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return refuse(RefusedChoice::ClaimedScore, "The claimed score must be digits (0 when none is claimed)!");
  }
  if (options.SentGroupSource == SentSource::Field && options.SentGroupField.empty()) {
    return refuse(RefusedChoice::SentGroupField, "ADIF field name is required!");
  }
  if (options.ReceivedGroupSource == ReceivedSource::Field && options.ReceivedGroupField.empty()) {
    return refuse(RefusedChoice::ReceivedGroupField, "ADIF field name is required!");
  }
  if (options.Contest == nullptr) return refuse(RefusedChoice::Contest, "Select Contest name!");
  for (const Side side : {Side::Sent, Side::Received}) {
    if (auto message = UnknownPart(options, side)) {
      return refuse(side == Side::Sent ? RefusedChoice::SentParts : RefusedChoice::ReceivedParts, std::move(*message));
    }
  }
  // A counter that cannot count from its first number would fail at the first QSO.
  if (QsoLineMaker(options).Counts() && !ParseInteger(options.SentGroupText)) {
    return refuse(RefusedChoice::FirstSerial, "The first serial number must be a whole number up to 2147483647!");
  }
  const auto locatorCharacter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  if (!std::all_of(options.GridLocator.begin(), options.GridLocator.end(), locatorCharacter)) {
    return refuse(RefusedChoice::GridLocator, "The grid locator may hold only letters and digits (such as FN42EB)!");
  }
  const bool fromGiven = !Trim(options.PeriodFrom).empty();
  const bool toGiven = !Trim(options.PeriodTo).empty();
  const std::optional<std::string> from = MinuteOf(options.PeriodFrom);
  const std::optional<std::string> to = MinuteOf(options.PeriodTo);
  if (fromGiven && !from) {
    return refuse(RefusedChoice::PeriodFrom, "The contest period's start is not a date and time (YYYY-MM-DD HH:MM)!");
  }
  if (toGiven && !to) {
    return refuse(RefusedChoice::PeriodTo, "The contest period's end is not a date and time (YYYY-MM-DD HH:MM)!");
  }
  if (from && to && *to < *from) return refuse(RefusedChoice::PeriodTo, "The contest period ends before it starts!");
  if (!withFiles) return std::nullopt;

  if (options.SourceFile.empty()) return refuse(RefusedChoice::SourceFile, "No source file!");
  std::error_code error;
  const std::filesystem::path source = NativePath(options.SourceFile);
  if (!std::filesystem::exists(source, error)) {
    return refuse(RefusedChoice::SourceFile, "File \"" + Printable(options.SourceFile) + "\" does not exist!");
  }
  // A folder, FIFO or device is no log, and reading one may never end.
  if (!std::filesystem::is_regular_file(source, error)) {
    return refuse(RefusedChoice::SourceFile, "File \"" + Printable(options.SourceFile) + "\" is not a regular file!");
  }
  // Creating the output must never destroy the log it is made from.
  if (std::filesystem::equivalent(source, NativePath(OutputPathFor(options)), error)) {
    return refuse(RefusedChoice::SourceFile, "Source and Cabrillo file are the same file!");
  }
  if (const auto link = LinkOfAnotherUser(OutputPathFor(options))) {
    return refuse(RefusedChoice::OutputFile, ForeignLinkMessage(*link));
  }
  return std::nullopt;
}

std::optional<std::string> CheckChoices(const ConversionOptions& options) {
  if (auto refusal = FindRefusal(options, false)) return std::move(refusal->message);
  return std::nullopt;
}

std::optional<std::string> CheckOptions(const ConversionOptions& options) {
  if (auto refusal = FindRefusal(options)) return std::move(refusal->message);
  return std::nullopt;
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
