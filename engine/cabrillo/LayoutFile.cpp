// Layout files: TOML read with toml++, every key and value checked before the layout is used.

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "text/Text.h"
#include "tarvelo/Choices.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Layout.h"
#include "tarvelo/Streams.h"
#include "tarvelo/Windows1250.h"

namespace tarvelo {
namespace {

// The keys allowed outside the tables of a layout file. OnlyKeys refuses what is not listed, so a
// new key needs an entry here as well as the code in ParseLayout that reads it.
constexpr std::array<std::string_view, 9> kFileKeys = {"title",      "reference",      "contest",
                                                       "sent",       "received",       "sent_whole",
                                                       "received_whole", "transmitter", "grid_locator"};
constexpr std::array<std::string_view, 3> kContestKeys = {"name", "band", "mode"};
constexpr std::array<std::string_view, 12> kPartKeys = {"label",  "name", "width",    "align", "fields",   "text",
                                                        "serial", "report", "exchange", "cut", "field", "second_field"};
// The keys of which a part must have exactly one. They stand in kPartKeys too, because Part checks
// a table against that list before Source looks at it.
constexpr std::array<std::string_view, 5> kSourceKeys = {"fields", "text", "serial", "report", "exchange"};

std::string Listed(std::span<const std::string_view> words) {
  std::string text;
  for (std::string_view word : words) text += (text.empty() ? "" : ", ") + std::string(word);
  return text;
}

// For error messages: the UTF-8 text of the TOML file is converted to Windows-1250 before
// Printable sees it.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(Printable(ToWindows1250(text, false))).push_back('"');
  return quoted;
}

// Reads one file's tables, each failure a LayoutError naming the line it stands on.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  [[noreturn]] void Fail(const toml::node& at, const std::string& reason) const { Fail(at.source(), reason); }
  [[noreturn]] void Fail(const toml::source_region& at, const std::string& reason) const {
    throw LayoutError(file_, at.begin.line, reason);
  }

  // Refuses a key of `table` that is not one of `keys`.
  void OnlyKeys(const toml::table& table, std::span<const std::string_view> keys, std::string_view what) const {
    for (const auto& [key, value] : table) {
      if (std::find(keys.begin(), keys.end(), key.str()) == keys.end()) {
        Fail(key.source(), "unknown key " + Quoted(key.str()) + " in " + std::string(what) + " (it takes " + Listed(keys) + ")");
      }
    }
  }

  // A missing key gives nullopt and a value of another type fails, so a caller can tell "not
  // given" from "given wrongly".
  std::optional<std::string> String(const toml::table& table, std::string_view key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    if (!node->is_string()) Fail(*node, Quoted(key) + " must be a text in quotes");
    return **node->as_string();
  }

  // A missing key and a written false both give false; a caller that must tell them apart has to
  // look for the key itself, as Source does.
  bool True(const toml::table& table, std::string_view key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return false;
    if (!node->is_boolean()) Fail(*node, Quoted(key) + " must be true or false");
    return **node->as_boolean();
  }

  // An integer of 1 to kWidestPart; 0 when the key is not there.
  std::size_t Width(const toml::table& table, std::string_view key) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return 0;
    // value_exact does not convert between types, so 5.0 is refused like "5". As 0 is refused too,
    // a result of 0 can only mean that the key is missing.
    const auto value = node->value_exact<std::int64_t>();
    if (!value || *value < 1 || *value > static_cast<std::int64_t>(kWidestPart)) {
      Fail(*node, Quoted(key) + " must be a whole number from 1 to " + std::to_string(kWidestPart));
    }
    return static_cast<std::size_t>(*value);
  }

  // Gives the name trimmed and in capitals, so " state " becomes "STATE". The characters refused
  // are those PartSourceFromText refuses; "<", ">" and ":" would break up an ADIF tag.
  std::string FieldName(const toml::node& node) const {
    if (!node.is_string()) Fail(node, "an ADIF field name must be a text in quotes");
    const std::string name = UpperCase(Trim(**node.as_string()));
    if (name.empty() || name.find_first_of(" <>:,") != std::string::npos) {
      Fail(node, Quoted(**node.as_string()) + " is no ADIF field name");
    }
    return name;
  }

  // The tables of the array `key` (written [[key]]); none when the key is not there.
  std::vector<const toml::table*> Tables(const toml::table& file, std::string_view key) const {
    // The pointers lead into the parsed file, so they are valid only as long as its root table
    // lives; ParseLayout keeps that table until it returns.
    std::vector<const toml::table*> tables;
    const toml::node* node = file.get(key);
    if (node == nullptr) return tables;
    const toml::array* array = node->as_array();
    if (array == nullptr) Fail(*node, Quoted(key) + " must be tables, each headed [[" + std::string(key) + "]]");
    for (const toml::node& element : *array) {
      const toml::table* table = element.as_table();
      // An array of plain values, such as contest = ["A"], passes the check above, so the elements
      // are checked one by one.
      if (table == nullptr) Fail(element, "each " + Quoted(key) + " must be a table, headed [[" + std::string(key) + "]]");
      tables.push_back(table);
    }
    return tables;
  }

  // Leaves entry.layout alone: ParseLayout sets it once the list of contests is complete.
  ContestEntry Contest(const toml::table& table) const {
    OnlyKeys(table, kContestKeys, "a [[contest]]");
    ContestEntry entry;
    const auto name = String(table, "name");
    if (!name || Trim(*name).empty()) Fail(table.source(), "a [[contest]] needs a \"name\": the text of its CONTEST: line");
    // Checked on the text as written, before it is trimmed and converted.
    if (MayHoldControlCharacters(*name) || name->size() > 64) {
      Fail(*table.get("name"), "the contest's name must be at most 64 characters, none of them a control character");
    }
    entry.name = ToWindows1250(Trim(*name), false);
    entry.band = Category(table, "band", kBandCategories);
    entry.mode = Category(table, "mode", kModeCategories);
    return entry;
  }

  // An empty result means the key was not given. Otherwise the text kept is the entry ListEntryFor
  // found, not the value as typed.
  std::string Category(const toml::table& table, std::string_view key, std::span<const std::string_view> list) const {
    const auto value = String(table, key);
    if (!value) return {};
    const auto entry = ListEntryFor(list, *value);
    if (!entry) Fail(*table.get(key), Quoted(*value) + " is no CATEGORY-" + UpperCase(key) + " (one of: " + Listed(list) + ")");
    return std::string(*entry);
  }

  LayoutPart Part(const toml::table& table, Side side) const {
    const std::string_view what = side == Side::Sent ? "a [[sent]] part" : "a [[received]] part";
    OnlyKeys(table, kPartKeys, what);
    LayoutPart part;
    const auto label = String(table, "label");
    if (!label || label->empty()) Fail(table.source(), std::string(what) + " needs a \"label\": the sponsor's word for it");
    // The ranges are spelled out so that the answer does not depend on the locale: a letter
    // outside ASCII is several bytes in UTF-8, and none of them passes.
    const auto word = [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    if (!std::all_of(label->begin(), label->end(), word) || label->size() > 16) {
      Fail(*table.get("label"), "the label " + Quoted(*label) + " must be a word of at most 16 letters, digits, \"_\" or \"-\"");
    }
    part.label = *label;
    // Without a "name" the label serves as the part's name, which PlanOf puts after "sent " or
    // "received " to name the column.
    part.name = ToWindows1250(String(table, "name").value_or(*label), false);
    part.width = Width(table, "width");
    // Without "align" the part keeps the default of LayoutPart.
    if (const auto align = String(table, "align")) {
      if (*align == "right") {
        part.align = PartAlign::Right;
      } else if (*align != "left") {
        Fail(*table.get("align"), "\"align\" must be \"left\" or \"right\"");
      }
    }
    part.source = Source(table, side, part.label);
    return part;
  }

  // Reads where a part's text comes from. It first settles that exactly one source key is there,
  // then reads that key's value, and last the keys that go with some sources only: "cut", "field"
  // and "second_field".
  PartSource Source(const toml::table& table, Side side, const std::string& label) const {
    std::vector<std::string_view> given;
    for (std::string_view key : kSourceKeys) {
      if (table.contains(key)) given.push_back(key);
    }
    const std::string part = "the part " + Quoted(label);
    if (given.empty()) Fail(table.source(), part + " has no source: give one of " + Listed(kSourceKeys));
    if (given.size() > 1) {
      // At the source that comes later in the file.
      const auto later = *std::max_element(given.begin(), given.end(), [&](std::string_view a, std::string_view b) {
        return table.get(a)->source().begin.line < table.get(b)->source().begin.line;
      });
      Fail(*table.get(later), part + " has more than one source (" + Listed(given) + "); give one");
    }
    PartSource source;
    const std::string_view key = given.front();
    const toml::node& node = *table.get(key);
    if (key == "fields") {
      source.kind = PartKind::Fields;
      // One name may stand alone or several in an array. Their order matters: the QSO line takes
      // the first field whose value is not blank, so ["STATE", "QTH"] falls back to QTH.
      if (const toml::array* names = node.as_array()) {
        for (const toml::node& name : *names) source.fields.push_back(FieldName(name));
        if (source.fields.empty()) Fail(node, part + " names no field");
      } else {
        source.fields.push_back(FieldName(node));
      }
    } else if (key == "text") {
      if (side == Side::Received) Fail(node, part + " is received: it comes from the log's fields, never a fixed text");
      source.kind = PartKind::Text;
      // The key is known to be there, so String either gives a text or throws, and it can be read
      // without a check.
      const auto text = String(table, "text");
      if (MayHoldControlCharacters(*text)) Fail(node, part + ": the text holds a control character");
      source.text = ToWindows1250(*text, true);
    } else {
      // A source key set to false still counted as the part's source above, so it is refused here;
      // otherwise the part would get a source its author had turned off.
      if (!True(table, key)) Fail(node, part + ": " + Quoted(key) + " must be true (or left out)");
      source.kind = key == "serial" ? PartKind::Serial : key == "report" ? PartKind::Report : PartKind::Exchange;
      if (source.kind == PartKind::Serial && side == Side::Received) {
        Fail(node, part + " is received: the serial number counts only what is sent");
      }
    }
    source.cut = Width(table, "cut");
    // A cut of 0 means the key is missing, so table.get("cut") is not null when this fails.
    if (source.cut != 0 && (source.kind == PartKind::Text || source.kind == PartKind::Serial)) {
      Fail(*table.get("cut"), part + ": \"cut\" goes with fields, report or exchange");
    }
    // Looks for the keys, not their values: even second_field = false is refused on a part that is
    // no exchange. The error stands at "field" when both are given.
    if (table.contains("field") || table.contains("second_field")) {
      if (source.kind != PartKind::Exchange) {
        Fail(*table.get(table.contains("field") ? "field" : "second_field"), part + ": \"field\" and \"second_field\" go with exchange");
      }
      if (const toml::node* field = table.get("field")) source.fields.push_back(FieldName(*field));
      source.secondField = True(table, "second_field");
      // On the sent side second_field = false is accepted, as it asks for nothing.
      if (source.secondField && side == Side::Sent) Fail(*table.get("second_field"), part + ": a second field is received");
    }
    return source;
  }

  // Keeps the parts in the order of the file, which is the order PlanOf gives their columns in the
  // QSO line.
  std::vector<LayoutPart> Parts(const toml::table& file, Side side) const {
    const std::string_view key = side == Side::Sent ? "sent" : "received";
    std::vector<LayoutPart> parts;
    for (const toml::table* table : Tables(file, key)) {
      // Tested before the part is read, so the error names the first part beyond the limit,
      // whatever else is wrong in it.
      if (parts.size() == kMostParts) {
        Fail(table->source(), "more than " + std::to_string(kMostParts) + " [[" + std::string(key) + "]] parts");
      }
      LayoutPart part = Part(*table, side);
      for (const LayoutPart& before : parts) {
        // Labels are looked up without regard to case, and ContestLayout::Find returns the first
        // match, so of "Zone" and "zone" the second could not be reached.
        if (EqualNoCase(before.label, part.label)) {
          Fail(*table->get("label"), "two [[" + std::string(key) + "]] parts are labelled " + Quoted(part.label));
        }
      }
      parts.push_back(std::move(part));
    }
    return parts;
  }

  // An empty name means the side has no field for its whole exchange, and the QSO line is then
  // built from the parts.
  std::string Whole(const toml::table& file, std::string_view key) const {
    const toml::node* node = file.get(key);
    return node == nullptr ? std::string() : FieldName(*node);
  }

 private:
  std::string file_;
};

}  // namespace

// Turns the text of a layout file into a checked LayoutFile or throws LayoutError. Size and NUL
// bytes are checked before toml++ sees the text; then unknown keys are refused, and parts and
// contests are read. The file name is not opened: it serves the messages and the layout's id.
std::shared_ptr<const LayoutFile> ParseLayout(std::string_view text, std::string_view fileName) {
  const std::string file(fileName);
  if (text.size() > kLargestLayoutFile) throw LayoutError(file, 0, "it is larger than 64 KiB, which no layout is");
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n')) + 1;
    throw LayoutError(file, line, "it is no text (it holds a NUL byte)");
  }
  toml::table table;
  // A syntax error becomes a LayoutError with its line, so callers have one type to catch for a
  // bad layout.
  try {
    table = toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    throw LayoutError(file, error.source().begin.line, std::string(error.description()));
  }
  const Reader reader(file);
  reader.OnlyKeys(table, kFileKeys, "a layout file");
  auto made = std::make_shared<LayoutFile>();
  ContestLayout& layout = made->layout;
  // The id is the file's name without folders and ".toml": "layouts/cup.toml" gives "cup". Both
  // kinds of slash count. A file named just ".toml" keeps its name, as the id would be empty.
  const std::size_t slash = file.find_last_of("/\\");
  layout.id = file.substr(slash == std::string::npos ? 0 : slash + 1);
  if (layout.id.size() > 5 && layout.id.ends_with(".toml")) layout.id.resize(layout.id.size() - 5);
  layout.title = ToWindows1250(reader.String(table, "title").value_or(""), false);
  layout.reference = ToWindows1250(reader.String(table, "reference").value_or(""), false);
  layout.sent = reader.Parts(table, Side::Sent);
  layout.received = reader.Parts(table, Side::Received);
  layout.sentWhole = reader.Whole(table, "sent_whole");
  layout.receivedWhole = reader.Whole(table, "received_whole");
  layout.transmitter = reader.True(table, "transmitter");
  layout.gridLocator = reader.True(table, "grid_locator");
  for (const toml::table* contest : reader.Tables(table, "contest")) made->contests.push_back(reader.Contest(*contest));
  if (made->contests.empty()) {
    throw LayoutError(file, 0, "it names no contest: give a [[contest]] with the \"name\" of its CONTEST: line");
  }
  // Each contest points at the layout inside the same shared object, so the pointers hold as long
  // as that object lives. A copy of the LayoutFile would still point into the one it was copied
  // from.
  for (ContestEntry& entry : made->contests) entry.layout = &made->layout;
  return made;
}

std::shared_ptr<const LayoutFile> ReadLayoutFile(const std::string& path) {
  std::string text;
  try {
    FileSource source(path);
    std::array<char, 4096> buffer;
    while (const std::size_t got = source.Read(buffer)) {
      text.append(buffer.data(), got);
      // Stops soon after the limit, at most one buffer beyond it, so a huge file is not read
      // whole; ParseLayout then refuses the text for its size.
      if (text.size() > kLargestLayoutFile) break;
    }
  } catch (const FileError& error) {
    throw LayoutError(path, 0, error.what());
  }
  return ParseLayout(text, path);
}

}  // namespace tarvelo
