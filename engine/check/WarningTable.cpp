#include "check/WarningTable.h"

#include <bit>

#include "text/Text.h"

namespace tarvelo {
namespace {

// Where a sent or received part that is blank in its column may be found, most likely first.
constexpr std::array<std::string_view, 10> kSentFields = {
    "STX_STRING",    "STX",           "MY_STATE", "MY_CQ_ZONE", "MY_ITU_ZONE",
    "MY_ARRL_SECT", "MY_GRIDSQUARE", "MY_NAME",  "TX_PWR",     "MY_DARC_DOK"};
constexpr std::array<std::string_view, 15> kReceivedFields = {
    "SRX_STRING", "SRX",   "STATE",      "VE_PROV", "CQZ",  "ITUZ",       "ARRL_SECT", "CLASS",
    "CHECK",      "PRECEDENCE", "DARC_DOK", "GRIDSQUARE", "NAME", "AGE", "RX_PWR"};

static_assert(kReceivedFields.size() <= 32, "a bit each in PartFinding::stillHeld");

constexpr std::size_t kHintsNamed = 3;  // the most fields a warning names
// More days than a contest lasts: the QSOs are likely of a whole logbook.
constexpr std::int64_t kContestDays = 4;

// How a warning names the line a record begins on: "line L of the ADIF file".
std::string FileLine(std::int64_t line) { return "line " + std::to_string(line) + " of the ADIF file"; }

// "n QSOs <many> (first in line L of the ADIF file)." or "1 QSO <one> (line L of the ADIF file)."
std::string Counted(const Finding& finding, std::string_view many, std::string_view one) {
  if (finding.count == 1) return "1 QSO " + std::string(one) + " (" + FileLine(finding.firstLine) + ").";
  return std::to_string(finding.count) + " QSOs " + std::string(many) + " (first in " + FileLine(finding.firstLine) + ").";
}

// The warning of a finding over QSOs, of `kind`, reading `text`.
Warning CountedWarning(WarningKind kind, const Finding& finding, std::string text) {
  return {kind, finding.count, finding.firstLine, {}, std::move(text)};
}

// A warning about the file rather than its QSOs, of `kind`, about source line `line` (0: none).
Warning FileWarning(WarningKind kind, std::int64_t line, std::string text) { return {kind, 0, line, {}, std::move(text)}; }

// The names of the first three fields of `fields` whose bits `held` keeps.
std::vector<std::string> HintedFields(std::uint32_t held, std::span<const std::string_view> fields) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size() && names.size() < kHintsNamed; ++i) {
    if ((held & (std::uint32_t{1} << i)) != 0) names.emplace_back(fields[i]);
  }
  return names;
}

// Appends " Fields with a value in all of them: A, B, C." (in it, for one QSO) naming the warning's
// fields; nothing when it names none.
void AppendHint(Warning& warning) {
  if (warning.fields.empty()) return;
  warning.text += warning.count == 1 ? " Fields with a value in it: " : " Fields with a value in all of them: ";
  for (std::size_t i = 0; i < warning.fields.size(); ++i) {
    if (i > 0) warning.text += ", ";
    warning.text += warning.fields[i];
  }
  warning.text += ".";
}

// A part's name as the texts call it: its column's name without the side.
std::string PartName(const LinePlan& plan, std::size_t column) {
  const std::string& name = plan.columns[column].name;
  return name.substr(name.find(' ') + 1);
}

// The makers of the rows whose texts have parts, each named for its kind: each appends its warnings,
// none when nothing was found.

void LeftOutRecords(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (found.leftOut == 0) return;
  const auto& named = found.leftOutNamed;
  Warning warning{WarningKind::LeftOutRecords, found.leftOut, named.front().first, {}, "", named};
  warning.text = found.leftOut == 1 ? "1 record could not become a QSO line and was left out: "
                                    : std::to_string(found.leftOut) + " records could not become QSO lines and were left out: ";
  for (std::size_t i = 0; i < named.size(); ++i) {
    // The file is named once, at the first.
    warning.text.append(i > 0 ? "; line " + std::to_string(named[i].first) : FileLine(named[i].first));
    warning.text.append(" (").append(named[i].second).append(")");
  }
  const std::int64_t unnamed = found.leftOut - static_cast<std::int64_t>(named.size());
  if (unnamed > 0) {
    warning.text.append("; and ").append(std::to_string(unnamed)).append(" more.");
  } else {
    warning.text.append(".");
  }
  warnings.push_back(std::move(warning));
}

void LogbookSpan(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (!found.anyDay || found.lastDay - found.firstDay <= kContestDays) return;
  const auto shown = [](const std::array<char, 8>& date) {  // YYYY-MM-DD
    std::string text(date.data(), date.size());
    text.insert(6, 1, '-');
    text.insert(4, 1, '-');
    return text;
  };
  warnings.push_back(FileWarning(WarningKind::LogbookSpan, 0,
                                 "The QSOs span " + std::to_string(found.lastDay - found.firstDay) + " days (" +
                                     shown(found.firstDate) + " to " + shown(found.lastDate) +
                                     "); a contest lasts a few days \u2014 set the contest period to convert only its QSOs."));
}

void NoQsoLine(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (found.qsos != 0) return;
  warnings.push_back(
      FileWarning(WarningKind::NoQsoLine, 0, "No QSO line was written: the file holds no record that ends in <EOR>."));
}

// The warnings of the parts of `side` that are blank in some QSOs, each naming the fields that hold
// a value in all of them.
void BlankParts(Side side, const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) {
  for (const PartFinding& part : found.parts) {
    if (part.side != side || part.blank.count == 0) continue;
    const std::string name = PartName(plan, part.column);
    const std::string blank = (side == Side::Sent ? "no sent " : "no received ") + name;
    Warning& warning = warnings.emplace_back(CountedWarning(
        side == Side::Sent ? WarningKind::NoSentExchange : WarningKind::NoReceivedExchange, part.blank,
        Counted(part.blank, "have " + blank, "has " + blank)));
    warning.part = name;
    warning.fields = HintedFields(part.stillHeld, HintFieldsOf(side));
    AppendHint(warning);
  }
}

void NoSentExchange(const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) {
  BlankParts(Side::Sent, found, plan, warnings);
}

void NoReceivedExchange(const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) {
  BlankParts(Side::Received, found, plan, warnings);
}

void ControlCharacters(const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) {
  const Finding& finding = found.controlCharacters;
  if (finding.count == 0) return;
  std::string columns;
  std::size_t named = 0;
  const std::size_t total = static_cast<std::size_t>(std::popcount(found.controlColumns));
  for (std::size_t i = 0; i < plan.columns.size(); ++i) {
    if ((found.controlColumns & (std::uint32_t{1} << i)) == 0) continue;
    columns.append(named == 0 ? "" : named + 1 == total ? " and " : ", ").append(plan.columns[i].name);
    ++named;
  }
  columns.append(total == 1 ? " column" : " columns");
  const bool one = finding.count == 1;
  std::string text = one ? std::string("1 QSO has") : std::to_string(finding.count) + " QSOs have";
  text.append(" control characters, written as \"?\", in the ").append(columns);
  text.append(one ? " (" : " (first in ").append(FileLine(finding.firstLine)).append(").");
  warnings.push_back(CountedWarning(WarningKind::ControlCharacters, finding, std::move(text)));
}

void TextWithoutEor(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (found.textWithoutEorLine <= 0) return;
  warnings.push_back(FileWarning(WarningKind::TextWithoutEor, found.textWithoutEorLine,
                                 "Text after the last <EOR> was not converted (" + FileLine(found.textWithoutEorLine) +
                                     "): a record without <EOR>?"));
}

void TextAfterEndMark(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (found.endMarkLine <= 0) return;
  warnings.push_back(FileWarning(WarningKind::TextAfterEndMark, found.endMarkLine,
                                 "Reading stopped at the end-of-file mark (byte 26) in " + FileLine(found.endMarkLine) +
                                     "; the file goes on after it."));
}

// Each pair of parts of a label whose words differ in some QSOs, then the sides taken whole.
void PartsDiffer(const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) {
  const auto differ = [&](const Finding& finding, const std::string& name) {
    if (finding.count == 0) return;
    warnings.push_back(CountedWarning(
        WarningKind::PartsDiffer, finding,
        Counted(finding, "have a received " + name + " with another number of parts than the sent one",
                "has a received " + name + " with another number of parts than the sent one")));
    warnings.back().part = name;
  };
  for (std::size_t i = 0; i < found.pairsDiffer.size(); ++i) differ(found.pairsDiffer[i], PartName(plan, plan.pairs[i].second));
  differ(found.sidesDiffer, "exchange");
}

// The warning of QSOs outside a category: "CATEGORY-<name> is <value>, but " and the counted text.
void OutsideCategory(WarningKind kind, const Finding& finding, std::string_view name, const std::string& value,
                     std::string_view many, std::string_view one, std::vector<Warning>& warnings) {
  if (finding.count == 0) return;
  warnings.push_back(
      CountedWarning(kind, finding, "CATEGORY-" + std::string(name) + " is " + value + ", but " + Counted(finding, many, one)));
}

void OtherModes(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  OutsideCategory(WarningKind::OtherModes, found.otherModes, "MODE", found.categoryMode, "are in other modes",
                  "is in another mode", warnings);
}

void OtherBands(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  OutsideCategory(WarningKind::OtherBands, found.otherBands, "BAND", found.categoryBand, "are on other bands",
                  "is on another band", warnings);
}

void NoTransmitter(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (!found.noTransmitter) return;
  warnings.push_back(FileWarning(WarningKind::NoTransmitter, 0,
                                 "A multi-operator entry of one or two transmitters gives the transmitter (0 or 1) of "
                                 "each QSO at the end of its line; name the ADIF field that holds it (the transmitter "
                                 "field, --transmitter-field)."));
}

void ContestName(const LogFindings& found, const LinePlan&, std::vector<Warning>& warnings) {
  if (found.contestName.empty()) return;
  warnings.push_back(FileWarning(WarningKind::ContestName, 0,
                                 "The contest name \"" + Printable(found.contestName) +
                                     "\" holds other characters than A-Z, 0-9 and \"-\" or is longer than 32: a "
                                     "checker may not know it."));
}

// A row of a finding over QSOs.
constexpr WarningRow CountedRow(WarningKind kind, Finding LogFindings::*finding, std::string_view many,
                                std::string_view one) {
  return {kind, finding, many, one, nullptr};
}

// A row whose warnings `make` makes.
constexpr WarningRow MadeRow(WarningKind kind, void (*make)(const LogFindings&, const LinePlan&, std::vector<Warning>&)) {
  return {kind, nullptr, {}, {}, make};
}

using Kind = WarningKind;
constexpr std::array kRows = {
    MadeRow(Kind::LeftOutRecords, LeftOutRecords),
    MadeRow(Kind::LogbookSpan, LogbookSpan),
    MadeRow(Kind::NoQsoLine, NoQsoLine),
    MadeRow(Kind::NoSentExchange, NoSentExchange),
    MadeRow(Kind::NoReceivedExchange, NoReceivedExchange),
    CountedRow(Kind::TimeOffUsed, &LogFindings::timeOff, "have no TIME_ON; their TIME_OFF was used",
               "has no TIME_ON; its TIME_OFF was used"),
    CountedRow(Kind::OutOfOrder, &LogFindings::earlier, "are earlier than the QSO before them",
               "is earlier than the QSO before it"),
    CountedRow(Kind::Twice, &LogFindings::twice, "are in the log twice (the same call, band, mode, date and time)",
               "is in the log twice (the same call, band, mode, date and time)"),
    CountedRow(Kind::BadCall, &LogFindings::badCall,
               "have a call that is empty or holds other characters than A-Z, 0-9 and /",
               "has a call that is empty or holds other characters than A-Z, 0-9 and /"),
    MadeRow(Kind::ControlCharacters, ControlCharacters),
    CountedRow(Kind::OutsideBands, &LogFindings::outOfBand, "have a frequency outside the amateur bands",
               "has a frequency outside the amateur bands"),
    CountedRow(Kind::FreqOutsideBand, &LogFindings::freqOutsideBand,
               "have a FREQ outside their BAND; the frequency column follows the BAND",
               "has a FREQ outside its BAND; the frequency column follows the BAND"),
    CountedRow(Kind::FreqInOtherBand, &LogFindings::freqInOtherBand,
               "have a FREQ in another band than their BAND; the FREQ was used",
               "has a FREQ in another band than its BAND; the FREQ was used"),
    CountedRow(Kind::DateTimeForm, &LogFindings::badDateTime,
               "have a date or time in another form than YYYYMMDD and HHMM or HHMMSS",
               "has a date or time in another form than YYYYMMDD and HHMM or HHMMSS"),
    MadeRow(Kind::TextWithoutEor, TextWithoutEor),
    MadeRow(Kind::TextAfterEndMark, TextAfterEndMark),
    MadeRow(Kind::PartsDiffer, PartsDiffer),
    MadeRow(Kind::OtherModes, OtherModes),
    MadeRow(Kind::OtherBands, OtherBands),
    MadeRow(Kind::NoTransmitter, NoTransmitter),
    CountedRow(Kind::OtherTransmitters, &LogFindings::otherTransmitters, "have a transmitter other than 0 or 1",
               "has a transmitter other than 0 or 1"),
    MadeRow(Kind::ContestName, ContestName),
};

// The rows stand in WarningKind's order, one for each kind, each either counted or made.
constexpr bool RowsInKindOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].kind != static_cast<WarningKind>(i) || (kRows[i].counted == nullptr) == (kRows[i].make == nullptr)) {
      return false;
    }
  }
  return kRows.back().kind == WarningKind::ContestName;
}
static_assert(RowsInKindOrder(), "a row for each WarningKind, in its order, ContestName last");

}  // namespace

std::span<const std::string_view> HintFieldsOf(Side side) {
  return side == Side::Sent ? std::span<const std::string_view>(kSentFields) : kReceivedFields;
}

std::span<const WarningRow> WarningRows() { return kRows; }

void AddWarnings(const WarningRow& row, const LogFindings& found, const LinePlan& plan, std::vector<Warning>& warnings) {
  if (row.make != nullptr) {
    row.make(found, plan, warnings);
    return;
  }
  const Finding& finding = found.*row.counted;
  if (finding.count > 0) warnings.push_back(CountedWarning(row.kind, finding, Counted(finding, row.many, row.one)));
}

}  // namespace tarvelo
