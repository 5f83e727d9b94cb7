/*
 * Checks a set of conversion options and returns the first refusal, naming the choice at fault and
 * the message for the user, or nothing when all pass. The checks of the values come first and do
 * not look at the source file; the caller can stop after them with OptionChecks::WithoutFiles. The
 * order matters in places: the contest must be known before its parts are checked, and the source
 * must exist before it is compared with the output.
 */
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "bytes/ByteScan.h"
#include "cabrillo/QsoLine.h"
#include "files/FileChecks.h"
#include "files/FilePaths.h"
#include "options/CallUsed.h"
#include "options/QsoFilter.h"
#include "text/Text.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Layout.h"

// The checks of the options that every front end makes before a run.

namespace tarvelo {
namespace {

// The message for a part given for `side` that the contest's line has not; none when all are its.
std::optional<std::string> UnknownPart(const ConversionOptions& options, Side side) {
  // Needs a contest: CheckOptions calls this only after refusing a null one.
  const ContestLayout& layout = *options.Contest->layout;
  for (const ConversionOptions::PartChoice& choice : side == Side::Sent ? options.SentParts : options.ReceivedParts) {
    // Only the first unknown label is reported; the message then lists the labels that the line
    // does have.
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

std::optional<Refusal> CheckOptions(const ConversionOptions& options, OptionChecks checks) {
  const auto refuse = [](RefusedChoice choice, std::string message) { return Refusal{choice, std::move(message)}; };
  const std::string_view call = CallUsedOf(options);
  if (call.empty()) return refuse(RefusedChoice::Call, "Used call is required!");
  if (!bytes::AllCallCharactersPlain(call)) {
    return refuse(RefusedChoice::Call, "The call used may hold only letters, digits and \"/\"!");
  }
  if (call.size() > kLongestCallUsed) {
    return refuse(RefusedChoice::Call,
                  "The call used is longer than " + std::to_string(kLongestCallUsed) + " characters!");
  }
  // A file of such a name cannot be made, copied or sent on Windows, wherever it is made.
  if (options.OutputFile.empty()) {
    // The name is checked only when it is derived from the call. The call check lets plain letters
    // through, so a call such as "CON" gets this far.
    const std::string output = OutputPathFor(options);
    const std::string name = output.substr(FileNameStart(output));
    if (IsWindowsDeviceName(name)) {
      return refuse(RefusedChoice::OutputName,
                    "The call used gives the file name \"" + name + "\", which Windows keeps for a device.");
    }
  }
  const std::string_view score = options.ClaimedScore;
  // Empty text is refused by a test of its own, so the result does not depend on how AllDigits
  // treats text without characters.
  if (score.empty() || !AllDigits(score)) {
    return refuse(RefusedChoice::ClaimedScore, "The claimed score must be digits (0 when none is claimed)!");
  }
  // A field name matters only when the group is read from a field; with another source it may stay
  // empty.
  if (options.SentGroupSource == SentSource::Field && options.SentGroupField.empty()) {
    return refuse(RefusedChoice::SentGroupField, "ADIF field name is required!");
  }
  if (options.ReceivedGroupSource == ReceivedSource::Field && options.ReceivedGroupField.empty()) {
    return refuse(RefusedChoice::ReceivedGroupField, "ADIF field name is required!");
  }
  // Must come before the loop below, since UnknownPart dereferences the contest.
  if (options.Contest == nullptr) return refuse(RefusedChoice::Contest, "Select Contest name!");
  for (const Side side : {Side::Sent, Side::Received}) {
    if (auto message = UnknownPart(options, side)) {
      return refuse(side == Side::Sent ? RefusedChoice::SentParts : RefusedChoice::ReceivedParts, std::move(*message));
    }
  }
  // A counter that cannot count from its first number would fail at the first QSO.
  if (QsoLineMaker(options).Counts() && !ParseInteger(options.SentGroupText)) {
    // The limit is 2^31 - 1, the largest signed 32-bit number. Text that is not a counter's start
    // skips this check.
    return refuse(RefusedChoice::FirstSerial, "The first serial number must be a whole number up to 2147483647!");
  }
  // The ranges are spelled out so that the locale has no say in what counts as a letter. An empty
  // locator passes, because all_of is true for an empty range.
  const auto locatorCharacter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  if (!std::all_of(options.GridLocator.begin(), options.GridLocator.end(), locatorCharacter)) {
    return refuse(RefusedChoice::GridLocator, "The grid locator may hold only letters and digits (such as FN42EB)!");
  }
  // MinuteOf gives nothing both for a blank end and for an unreadable one. These flags tell the
  // two apart: a blank end leaves the period open, an unreadable one is refused.
  const bool fromGiven = !Trim(options.PeriodFrom).empty();
  const bool toGiven = !Trim(options.PeriodTo).empty();
  const std::optional<std::string> from = MinuteOf(options.PeriodFrom);
  const std::optional<std::string> to = MinuteOf(options.PeriodTo);
  const auto notAMinute = [](std::string_view end) {
    return "The contest period's " + std::string(end) + " is not a date and time (" + std::string(kTypedMinuteForm) + ")!";
  };
  if (fromGiven && !from) return refuse(RefusedChoice::PeriodFrom, notAMinute("start"));
  if (toGiven && !to) return refuse(RefusedChoice::PeriodTo, notAMinute("end"));
  // Both are 12 digits with the year first, so comparing them as text compares the times: an end
  // of "202405102359" is less than a start of "202405110000" and is refused. Equal ends pass and
  // make a period of one minute.
  if (from && to && *to < *from) return refuse(RefusedChoice::PeriodTo, "The contest period ends before it starts!");
  if (checks == OptionChecks::WithoutFiles) return std::nullopt;

  if (options.SourceFile.empty()) return refuse(RefusedChoice::SourceFile, "No source file!");
  // With an error_code these calls report failure instead of throwing. A path that cannot be
  // examined makes exists return false and is refused as missing.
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

}  // namespace tarvelo
