#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <span>

#include "tarvelo/Choices.h"
#include "TerminalText.h"
#include "tarvelo/Windows1250.h"
#include "tarvelo/Version.h"

namespace tarvelo::cli {
namespace {

constexpr std::size_t kSoapboxLimit = 255;

// Everything as typed; converted and checked after parsing.
struct Typed {
  std::string file, call, contest, claimedScore = "0", club, name, operators, email;
  std::vector<std::string> addresses, soapbox;
  std::string operatorCategory, band, mode, power, transmitter, station, time, overlay, assisted, location;
  std::string sent, sentText, sentField, received, receivedField, secondField, digital = "rtty", serialFormat = "1";
  std::string from, to, contestId;
  bool autoIncrease = false, stateAsSrx = false, quiet = false, strict = false;
  std::string output;
};

std::string Join(std::span<const std::string_view> values) {
  std::string text;
  for (std::string_view value : values) {
    if (!text.empty()) text += ", ";
    text += value.empty() ? "\"\"" : std::string(value);
  }
  return text;
}

// The list's spelling of `value` (letter case ignored); UsageError naming the valid values.
std::string ListEntry(std::string_view option, const std::string& value, std::span<const std::string_view> list,
                      bool emptyAllowed) {
  if (value.empty() && emptyAllowed) return "";
  if (const auto entry = ListEntryFor(list, value)) return std::string(*entry);
  std::vector<std::string_view> valid(list.begin(), list.end());
  valid.erase(std::remove(valid.begin(), valid.end(), std::string_view{}), valid.end());
  if (emptyAllowed) valid.emplace_back();
  throw UsageError("--" + std::string(option) + " \"" + value + "\" is not one of: " + Join(valid));
}

std::string Upper(const std::string& typed) { return ToWindows1250(typed, true); }
std::string AsTyped(const std::string& typed) { return ToWindows1250(typed, false); }

// Texts that go into the file must not hold control characters; file paths may hold what the
// file system allows.
void RefuseControlCharacters(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_name() == "ADIF_FILE" || option->get_name() == "--output") continue;
    for (const std::string& value : option->results()) {
      if (HasControlCharacter(value)) {
        throw UsageError(option->get_name() + " holds a control character, which would break the file's lines");
      }
    }
  }
}

void ApplyContest(const Typed& typed, Command& command) {
  ConversionOptions& o = command.options;
  if (typed.contest.empty()) return;  // no contest: the run's own check reports it
  o.Contest = FindContest(typed.contest);
  if (o.Contest == nullptr) {
    o.Contest = &OtherContests();
    command.contestAnswer = ToWindows1250(typed.contest, false);
  }

  const ContestEntry& preset = *o.Contest;
  if (!preset.band.empty()) o.CategoryBand = std::string(preset.band);
  if (!preset.mode.empty()) o.CategoryMode = std::string(preset.mode);
  o.SecondFieldEnabled = preset.secondField;
  if (!preset.sentField.empty()) {
    o.SentGroupField = std::string(preset.sentField);
    o.SentGroupSource = SentSource::Field;
  }
  if (!preset.receivedField.empty()) {
    o.ReceivedGroupField = std::string(preset.receivedField);
    o.ReceivedGroupSource = ReceivedSource::Field;
  }
}

void ApplyExchange(const Typed& typed, const CLI::App& app, ConversionOptions& o) {
  const bool sentTextGiven = app.count("--sent-text") > 0;
  const bool sentFieldGiven = app.count("--sent-field") > 0;
  if (sentTextGiven) o.SentGroupText = Upper(typed.sentText);
  if (sentFieldGiven) o.SentGroupField = Upper(typed.sentField);
  if (typed.autoIncrease) {
    o.AutoIncrease = true;
    if (!sentTextGiven) o.SentGroupText = "1";
    if (!std::all_of(o.SentGroupText.begin(), o.SentGroupText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw UsageError("with --auto-increase, --sent-text must be digits");
    }
  }
  if (!typed.sent.empty()) {
    o.SentGroupSource = typed.sent == "stx" ? SentSource::Default
                        : typed.sent == "fixed" ? SentSource::Fixed
                                                : SentSource::Field;
  } else if ((sentTextGiven || typed.autoIncrease) && sentFieldGiven) {
    throw UsageError("--sent-text or --auto-increase (a fixed group) conflicts with --sent-field; choose with --sent");
  } else if (sentTextGiven || typed.autoIncrease) {
    o.SentGroupSource = SentSource::Fixed;
  } else if (sentFieldGiven) {
    o.SentGroupSource = SentSource::Field;
  }

  if (app.count("--received-field") > 0) o.ReceivedGroupField = Upper(typed.receivedField);
  if (!typed.received.empty()) {
    o.ReceivedGroupSource = typed.received == "srx" ? ReceivedSource::Default : ReceivedSource::Field;
  } else if (app.count("--received-field") > 0) {
    o.ReceivedGroupSource = ReceivedSource::Field;
  }
  if (app.count("--second-field") > 0) {
    if (o.Contest == nullptr || !o.Contest->secondField) {
      throw UsageError("--second-field is offered for CQ-WW-RTTY only");
    }
    o.SecondReceivedField = Upper(typed.secondField);
  }
  o.StateAsSrx = typed.stateAsSrx;
  o.DigitalModeMapping = typed.digital == "distinct" ? ModeMapping::Distinct : ModeMapping::AllAsRtty;
  o.SerialFormat = typed.serialFormat == "3"   ? SerialWidth::Three
                   : typed.serialFormat == "2" ? SerialWidth::Two
                                               : SerialWidth::One;
}

void ApplyCategories(const Typed& typed, const CLI::App& app, ConversionOptions& o) {
  struct Category {
    const char* option;
    const std::string& value;
    std::span<const std::string_view> list;
    bool emptyAllowed;
    std::string& field;
  };
  const Category categories[] = {
      {"operator", typed.operatorCategory, kOperatorCategories, false, o.CategoryOperator},
      {"band", typed.band, kBandCategories, false, o.CategoryBand},
      {"mode", typed.mode, kModeCategories, false, o.CategoryMode},
      {"power", typed.power, kPowerCategories, false, o.CategoryPower},
      {"transmitter", typed.transmitter, kTransmitterCategories, true, o.CategoryTransmitter},
      {"station", typed.station, kStationCategories, true, o.CategoryStation},
      {"time", typed.time, kTimeCategories, true, o.CategoryTime},
      {"overlay", typed.overlay, kOverlayCategories, true, o.CategoryOverlay},
      {"assisted", typed.assisted, kAssistedCategories, true, o.CategoryAssisted},
  };
  for (const Category& category : categories) {
    if (app.count(std::string("--") + category.option) > 0) {
      category.field = ListEntry(category.option, category.value, category.list, category.emptyAllowed);
    }
  }
  if (app.count("--location") > 0) {
    const auto entry = LocationForCode(typed.location);
    if (!entry) throw UsageError("--location \"" + typed.location + "\" is no location code (such as DX, EMA, ON)");
    o.LocationCode = std::string(LocationCodeOf(*entry));
  }
}

void ApplyHeader(const Typed& typed, ConversionOptions& o) {
  if (!std::all_of(typed.claimedScore.begin(), typed.claimedScore.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw UsageError("--claimed-score \"" + typed.claimedScore + "\" is not digits");
  }
  if (typed.addresses.size() > 3) throw UsageError("--address may be given at most 3 times");
  o.ClaimedScore = typed.claimedScore;
  o.Club = Upper(typed.club);
  o.OperatorName = Upper(typed.name);
  o.Operators = Upper(typed.operators);
  o.Email = AsTyped(typed.email);
  std::string* addresses[] = {&o.Address1, &o.Address2, &o.Address3};
  for (std::size_t i = 0; i < typed.addresses.size(); ++i) *addresses[i] = Upper(typed.addresses[i]);
  std::size_t length = typed.soapbox.empty() ? 0 : typed.soapbox.size() - 1;
  for (const std::string& line : typed.soapbox) {
    o.Soapbox.push_back(AsTyped(line));
    length += o.Soapbox.back().size();
  }
  if (length > kSoapboxLimit) {
    throw UsageError("--soapbox lines hold " + std::to_string(length) + " characters; at most 255 are allowed");
  }
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& args) {
  Typed typed;
  CLI::App app{"Converts a contest log in ADIF (.adi) into a Cabrillo 3.0 log.\n"
               "The log is written beside the ADIF file as <call>.log unless --output says otherwise.",
               "tarvelo-convert"};
  app.set_version_flag("--version", "tarvelo-convert " + std::string(kVersion) + "\n" + std::string(kLicenceLines));
  // "/path" is a file on every system, never an option.
  app.allow_windows_style_options(false);
  app.footer(
      "Example:\n"
      "  tarvelo-convert -c YU1ABC -t CQ-WPX-CW --power HIGH --sent fixed --auto-increase contest.adi\n"
      "Warnings about what a contest sponsor may reject (no exchange, QSOs out of order, ...) go to\n"
      "stderr as \"warning: ...\" lines, with -q too; the file is written all the same (exit status 0).\n"
      "A record that cannot become a QSO line is left out and named in a warning (see --strict).\n"
      "A failed run leaves an older file at the output path as it was.\n"
      "Exit status: 0 file written, 1 conversion failed, 2 bad command line or refused input.");
  app.get_formatter()->column_width(34);

  app.add_option("ADIF_FILE", typed.file, "ADIF log to convert");
  const auto station = "Station and header";
  app.add_option("-c,--call", typed.call, "Call sign used in the contest (required)")->group(station);
  app.add_option("-t,--contest", typed.contest,
                 "Contest from the list (e.g. CQ-WW-CW, PACCdigi); any other name is written as given")
      ->group(station);
  app.add_option("--claimed-score", typed.claimedScore, "Claimed score, digits")->capture_default_str()->group(station);
  app.add_option("--club", typed.club, "Club name")->group(station);
  app.add_option("--name", typed.name, "Operator's name")->group(station);
  app.add_option("--address", typed.addresses, "Address line (up to 3 times, in order)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(station);
  app.add_option("--operators", typed.operators, "Calls of all operators")->group(station);
  app.add_option("--email", typed.email, "E-mail address, kept as given")->group(station);
  app.add_option("--soapbox", typed.soapbox, "Soapbox line (repeatable; 255 characters in all)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(station);

  const auto category = "Categories (letter case ignored)";
  app.add_option("--operator", typed.operatorCategory, "SINGLE-OP, MULTI-OP, CHECKLOG [SINGLE-OP]")->group(category);
  app.add_option("--band", typed.band, "ALL, 160M ... 2M, 222, 432, 902, 1.2G [ALL, or the contest's]")
      ->group(category);
  app.add_option("--mode", typed.mode, "CW, SSB, MIXED, RTTY, PSK31, SSTV, DIGITAL [CW, or the contest's]")
      ->group(category);
  app.add_option("--power", typed.power, "LOW, HIGH, QRP [LOW]")->group(category);
  app.add_option("--transmitter", typed.transmitter, "ONE, TWO, LIMITED, UNLIMITED, SWL, or \"\" [ONE]")
      ->group(category);
  app.add_option("--station", typed.station, "FIXED, MOBILE, PORTABLE, ROVER, EXPEDITION, HQ, SCHOOL, or \"\" [FIXED]")
      ->group(category);
  app.add_option("--time", typed.time, "6-HOURS, 12-HOURS, 24-HOURS, or \"\" [none]")->group(category);
  app.add_option("--overlay", typed.overlay, "ROOKIE, TB-WIRES, NOVICE-TECH, OVER-50, or \"\" [none]")
      ->group(category);
  app.add_option("--assisted", typed.assisted, "ASSISTED, NON-ASSISTED, or \"\" [ASSISTED]")->group(category);
  app.add_option("--location", typed.location, "Location code: DX, a US state, ARRL/RAC section [DX]")
      ->group(category);

  const auto exchange = "Exchange groups";
  app.add_option("--sent", typed.sent, "Sent group from STX, a fixed text, or an ADIF field [stx]")
      ->check(CLI::IsMember({"stx", "fixed", "field"}))
      ->group(exchange);
  app.add_option("--sent-text", typed.sentText, "Fixed sent group, or the first serial number (implies fixed)")
      ->group(exchange);
  app.add_flag("--auto-increase", typed.autoIncrease, "Send a serial number counting up from --sent-text [1]")
      ->group(exchange);
  app.add_option("--sent-field", typed.sentField, "ADIF field of the sent group (implies field)")->group(exchange);
  app.add_option("--received", typed.received, "Received group from SRX or an ADIF field [srx]")
      ->check(CLI::IsMember({"srx", "field"}))
      ->group(exchange);
  app.add_option("--received-field", typed.receivedField, "ADIF field of the received group (implies field)")
      ->group(exchange);
  app.add_option("--second-field", typed.secondField, "Second received field, for CQ-WW-RTTY (e.g. STATE)")
      ->group(exchange);
  app.add_flag("--state-as-srx", typed.stateAsSrx, "Use the STATE field as the received group")->group(exchange);
  app.add_option("--digital", typed.digital, "Digital modes all as RY, or RY/PS/HE distinct")
      ->check(CLI::IsMember({"rtty", "distinct"}))
      ->capture_default_str()
      ->group(exchange);
  app.add_option("--serial-format", typed.serialFormat, "Least digits of serial numbers: 1, 2 (01) or 3 (001)")
      ->check(CLI::IsMember({"1", "2", "3"}))
      ->capture_default_str()
      ->group(exchange);

  const auto kept = "QSOs kept (for a whole-logbook export)";
  app.add_option("--from", typed.from, "Leave out QSOs before this UTC minute: \"YYYY-MM-DD HH:MM\"")->group(kept);
  app.add_option("--to", typed.to, "Leave out QSOs after this UTC minute: \"YYYY-MM-DD HH:MM\"")->group(kept);
  app.add_option("--contest-id", typed.contestId, "Leave out QSOs whose CONTEST_ID is another (e.g. CQ-WW-CW)")
      ->group(kept);

  const auto output = "Output";
  app.add_option("-o,--output", typed.output, "Write the Cabrillo file here instead (- for standard output)")->group(output);
  app.add_flag("-q,--quiet", typed.quiet, "Print no summary (warnings are still printed)")->group(output);
  app.add_flag("--strict", typed.strict,
               "End the run at the first record that cannot become a QSO line (else it is left out, with a warning)")
      ->group(output);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  Command command;
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    command.exitNow = true;
    command.exitText = app.help();
    return command;
  } catch (const CLI::CallForVersion& version) {
    command.exitNow = true;
    command.exitText = std::string(version.what()) + "\n";
    return command;
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }
  RefuseControlCharacters(app);

  ConversionOptions& o = command.options;
  o.SourceFile = typed.file;
  o.OutputFile = typed.output;
  o.CallUsed = Upper(typed.call);
  command.quiet = typed.quiet;
  o.StrictRecords = typed.strict;
  o.PeriodFrom = typed.from;
  o.PeriodTo = typed.to;
  o.OnlyContestId = Upper(typed.contestId);
  ApplyContest(typed, command);
  ApplyHeader(typed, o);
  ApplyCategories(typed, app, o);
  ApplyExchange(typed, app, o);
  return command;
}

}  // namespace tarvelo::cli
