#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <span>

#include "tarvelo/Choices.h"
#include "tarvelo/Layout.h"
#include "TerminalText.h"
#include "tarvelo/Windows1250.h"
#include "tarvelo/Version.h"

namespace tarvelo::cli {
namespace {

constexpr std::size_t kSoapboxLimit = 255;

// The line that follows what tarvelo-convert says of a command line it cannot run.
constexpr std::string_view kHelpLine = "Run tarvelo-convert --help for the options.\n";

// Everything as typed; converted and checked after parsing.
struct Typed {
  std::string file, call, contest, claimedScore = "0", club, name, operators, email;
  std::vector<std::string> addresses, soapbox;
  std::string operatorCategory, band, mode, power, transmitter, station, time, overlay, assisted, location;
  std::string sent, sentText, sentField, received, receivedField, secondField, digital = "rtty", serialFormat = "1";
  std::string from, to, contestId;
  std::vector<std::string> sentParts, receivedParts;
  std::string layout, printLayout, sentWhole, receivedWhole, transmitterField, gridLocator;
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
    if (option->get_name() == "ADIF_FILE" || option->get_name() == "--output" || option->get_name() == "--layout") continue;
    for (const std::string& value : option->results()) {
      if (HasControlCharacter(value)) {
        throw UsageError(option->get_name() + " holds a control character, which would break the file's lines");
      }
    }
  }
}

// The contests' names, for a message.
std::string NamesOf(const std::vector<ContestEntry>& contests) {
  std::string names;
  for (const ContestEntry& contest : contests) names += (names.empty() ? "" : ", ") + contest.name;
  return names;
}

// The contest of the layout file `path` that -t names, or its one contest.
const ContestEntry* ContestOfFile(const Typed& typed, ConversionOptions& o, const LayoutReader& readLayout) {
  try {
    o.Layout = readLayout(typed.layout);
  } catch (const LayoutError& error) {
    throw UsageError(error.what());
  }
  const std::vector<ContestEntry>& contests = o.Layout->contests;
  if (typed.contest.empty()) {
    if (contests.size() == 1) return &contests.front();
    throw UsageError("--layout " + typed.layout + " names several contests (" + NamesOf(contests) + "); choose one with -t");
  }
  if (const ContestEntry* contest = o.Layout->ContestNamed(ToWindows1250(typed.contest, false))) return contest;
  throw UsageError("-t " + typed.contest + " is no contest of --layout " + typed.layout + " (it has " + NamesOf(contests) + ")");
}

void ApplyContest(const Typed& typed, Command& command, const LayoutReader& readLayout) {
  ConversionOptions& o = command.options;
  if (!typed.layout.empty()) {
    o.Contest = ContestOfFile(typed, o, readLayout);
  } else if (typed.contest.empty()) {
    return;  // no contest: the run's own check reports it
  } else {
    o.Contest = FindContest(typed.contest);
  }
  if (o.Contest == nullptr) {
    o.Contest = &OtherContests();
    command.contestAnswer = ToWindows1250(typed.contest, false);
  }

  const ContestEntry& preset = *o.Contest;
  if (!preset.band.empty()) o.CategoryBand = preset.band;
  if (!preset.mode.empty()) o.CategoryMode = preset.mode;
  if (const LayoutPart* sent = preset.layout->ExchangePart(Side::Sent); sent && !sent->source.fields.empty()) {
    o.SentGroupField = sent->source.fields.front();
    o.SentGroupSource = SentSource::Field;
  }
  if (const LayoutPart* received = preset.layout->ExchangePart(Side::Received)) {
    o.SecondFieldEnabled = received->source.secondField;
    if (!received->source.fields.empty()) {
      o.ReceivedGroupField = received->source.fields.front();
      o.ReceivedGroupSource = ReceivedSource::Field;
    }
  }
}

// The parts given as LABEL=SOURCE, for `side`.
std::vector<ConversionOptions::PartChoice> PartsOf(const std::vector<std::string>& given, Side side) {
  const std::string option = side == Side::Sent ? "--sent-part" : "--received-part";
  std::vector<ConversionOptions::PartChoice> parts;
  for (const std::string& typed : given) {
    const std::size_t equals = typed.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw UsageError(option + " \"" + typed + "\" is not LABEL=" + (side == Side::Sent ? "TEXT, LABEL=@FIELD or nr=serial" : "FIELD"));
    }
    try {
      parts.push_back({typed.substr(0, equals), PartSourceFromText(side, Upper(typed.substr(equals + 1)))});
    } catch (const std::invalid_argument& error) {
      throw UsageError(option + " " + typed.substr(0, equals) + ": " + error.what());
    }
  }
  return parts;
}

void ApplyParts(const Typed& typed, const CLI::App& app, ConversionOptions& o) {
  o.SentParts = PartsOf(typed.sentParts, Side::Sent);
  o.ReceivedParts = PartsOf(typed.receivedParts, Side::Received);
  const auto serial = [](const ConversionOptions::PartChoice& part) { return part.source.kind == PartKind::Serial; };
  const bool layoutCounts = o.Contest != nullptr && o.Contest->layout != nullptr &&
                            std::any_of(o.Contest->layout->sent.begin(), o.Contest->layout->sent.end(),
                                        [](const LayoutPart& part) { return part.source.kind == PartKind::Serial; });
  if ((std::any_of(o.SentParts.begin(), o.SentParts.end(), serial) || layoutCounts) && app.count("--sent-text") == 0) {
    o.SentGroupText = "1";
  }
  if (app.count("--sent-whole") > 0) o.SentWhole = Upper(typed.sentWhole);
  if (app.count("--received-whole") > 0) o.ReceivedWhole = Upper(typed.receivedWhole);
  o.TransmitterField = Upper(typed.transmitterField);
  o.GridLocator = Upper(typed.gridLocator);
}

void ApplyExchange(const Typed& typed, const CLI::App& app, ConversionOptions& o) {
  const bool sentTextGiven = app.count("--sent-text") > 0;
  const bool sentFieldGiven = app.count("--sent-field") > 0;
  if (sentTextGiven) o.SentGroupText = Upper(typed.sentText);
  if (sentFieldGiven) o.SentGroupField = Upper(typed.sentField);
  if (typed.autoIncrease) {
    o.AutoIncrease = true;
    if (!sentTextGiven) o.SentGroupText = "1";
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
    const LayoutPart* received = o.Contest != nullptr ? o.Contest->layout->ExchangePart(Side::Received) : nullptr;
    if (received == nullptr || !received->source.secondField) {
      throw UsageError("--second-field is offered for a contest whose received exchange has a second field (CQ-WW-RTTY) only");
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

// What tarvelo-convert adds to a refusal whose message speaks of the window's controls: the option to give.
struct RefusalHint {
  RefusedChoice choice;
  std::string_view hint;
};
constexpr RefusalHint kRefusalHints[] = {
    {RefusedChoice::Contest, "Name the contest with -t, such as -t CQ-WW-CW."},
    {RefusedChoice::OutputName, "Give -o another name."},
};

}  // namespace

std::string UsageErrorText(std::string_view message) {
  return "tarvelo-convert: " + std::string(message) + "\n" + std::string(kHelpLine);
}

std::string RefusalText(const Refusal& refusal) {
  std::string message = refusal.message;
  for (const RefusalHint& hint : kRefusalHints) {
    if (hint.choice == refusal.choice) message.append(" ").append(hint.hint);
  }
  return UsageErrorText(message);
}

Command ParseCommandLine(const std::vector<std::string>& args, const LayoutReader& readLayout) {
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
  app.add_option("--band", typed.band, Join(kBandCategories) + " [ALL, or the contest's]")
      ->group(category);
  app.add_option("--mode", typed.mode, Join(kModeCategories) + " [CW, or the contest's]")
      ->group(category);
  app.add_option("--power", typed.power, "LOW, HIGH, QRP [LOW]")->group(category);
  app.add_option("--transmitter", typed.transmitter, "ONE, TWO, LIMITED, UNLIMITED, SWL, or \"\" [ONE]")
      ->group(category);
  app.add_option("--station", typed.station, "FIXED, MOBILE, PORTABLE, ROVER, EXPEDITION, HQ, SCHOOL, ROVER-LIMITED, ROVER-UNLIMITED, DISTRIBUTED, "
                 "EXPLORER, or \"\" [FIXED]")
      ->group(category);
  app.add_option("--time", typed.time, "6-HOURS, 12-HOURS, 24-HOURS, 8-HOURS, or \"\" [none]")->group(category);
  app.add_option("--overlay", typed.overlay, "ROOKIE, TB-WIRES, NOVICE-TECH, OVER-50, CLASSIC, YOUTH, YL, or \"\" [none]")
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
  app.add_option("--digital", typed.digital, "Digital modes all as RY (rtty), or distinct: " + DistinctModesLabel())
      ->check(CLI::IsMember({"rtty", "distinct"}))
      ->capture_default_str()
      ->group(exchange);
  app.add_option("--serial-format", typed.serialFormat, "Least digits of serial numbers: 1, 2 (01) or 3 (001)")
      ->check(CLI::IsMember({"1", "2", "3"}))
      ->capture_default_str()
      ->group(exchange);

  const auto parts = "Parts of the QSO line (contests whose line has other parts than report and exchange)";
  app.add_option("--sent-part", typed.sentParts,
                 "A sent part, by its label: LABEL=TEXT (fixed), LABEL=@FIELD[|FIELD...] (the first ADIF field with a "
                 "value), nr=serial (the counter, from --sent-text [1], --serial-format), LABEL=report")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(parts);
  app.add_option("--received-part", typed.receivedParts,
                 "A received part, by its label: LABEL=FIELD[|FIELD...] (the first ADIF field with a value), LABEL=report")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group(parts);
  app.add_option("--sent-whole", typed.sentWhole,
                 "ADIF field holding the whole sent side (e.g. STX_STRING), used where it has a value; \"\" for none")
      ->group(parts);
  app.add_option("--received-whole", typed.receivedWhole,
                 "ADIF field holding the whole received side (e.g. SRX_STRING), used where it has a value; \"\" for none")
      ->group(parts);
  app.add_option("--transmitter-field", typed.transmitterField,
                 "ADIF field of the transmitter (0 or 1) that multi-operator entries of one or two transmitters end "
                 "each line with (CQ WW, CQ WPX, RSGB IOTA)")
      ->group(parts);
  app.add_option("--grid-locator", typed.gridLocator, "Your Maidenhead locator, for the GRID-LOCATOR line (VHF, grid contests)")
      ->group(parts);
  app.add_option("--layout", typed.layout,
                 "A layout file (TOML) for a contest of your own: its CONTEST: name, presets and parts; -t picks one "
                 "of its contests")
      ->group(parts);
  app.add_option("--print-layout", typed.printLayout,
                 "Print the layout file of a contest of the list, a starting point for a file of your own")
      ->group(parts);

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

  Command command;
  if (args.empty()) {
    const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(app.get_formatter());
    command.exitNow = true;
    command.exitStatus = 2;
    command.exitText = formatter->make_usage(&app, app.get_name()) + std::string(kHelpLine);
    return command;
  }
  std::vector<std::string> reversed(args.rbegin(), args.rend());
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
  if (app.count("--print-layout") > 0) {
    const ContestEntry* contest = FindContest(typed.printLayout);
    if (contest == nullptr) throw UsageError("--print-layout \"" + typed.printLayout + "\" is no contest of the list");
    command.exitNow = true;
    command.exitText = std::string(BuiltInLayoutText(*contest));
    return command;
  }

  ConversionOptions& o = command.options;
  o.SourceFile = typed.file;
  o.OutputFile = typed.output;
  o.CallUsed = Upper(typed.call);
  command.quiet = typed.quiet;
  o.StrictRecords = typed.strict;
  o.PeriodFrom = typed.from;
  o.PeriodTo = typed.to;
  o.OnlyContestId = Upper(typed.contestId);
  ApplyContest(typed, command, readLayout);
  ApplyHeader(typed, o);
  ApplyCategories(typed, app, o);
  ApplyExchange(typed, app, o);
  ApplyParts(typed, app, o);
  return command;
}

}  // namespace tarvelo::cli
