/*
 * Finds parts and contests by label or name, ignoring case, and turns the text of a part's source
 * into a PartSource and back. The lookups return pointers into the layout's own lists, or null
 * when nothing matches. A bad field name in a typed source throws std::invalid_argument;
 * LayoutError is for failures tied to a layout file.
 */
#include "tarvelo/Layout.h"

#include <algorithm>

#include "text/Text.h"

namespace tarvelo {
namespace {

std::string WithLine(const std::string& file, std::size_t line, const std::string& reason) {
  std::string text = "Layout file \"" + Printable(file) + "\"";
  if (line != 0) text += ", line " + std::to_string(line);
  return text + ": " + reason;
}

constexpr std::string_view kSerial = "serial";
constexpr std::string_view kReport = "report";

}  // namespace

// The base class is initialised first, so WithLine reads the strings before they are moved from.
LayoutError::LayoutError(std::string file, std::size_t line, std::string reason)
    : std::runtime_error(WithLine(file, line, reason)), file_(std::move(file)), line_(line), reason_(std::move(reason)) {}

const LayoutPart* ContestLayout::Find(Side side, std::string_view label) const {
  for (const LayoutPart& part : PartsOf(side)) {
    if (EqualNoCase(part.label, label)) return &part;
  }
  return nullptr;
}

const LayoutPart* ContestLayout::ExchangePart(Side side) const {
  for (const LayoutPart& part : PartsOf(side)) {
    if (part.source.kind == PartKind::Exchange) return &part;
  }
  return nullptr;
}

const ContestEntry* LayoutFile::ContestNamed(std::string_view name) const {
  for (const ContestEntry& contest : contests) {
    if (EqualNoCase(contest.name, name)) return &contest;
  }
  return nullptr;
}

// The side decides how a bare word is read: "state" is a fixed text when sent but the field STATE
// when received, while "@state" is the field on both sides.
PartSource PartSourceFromText(Side side, std::string_view typed) {
  PartSource source;
  const std::string_view word = Trim(typed);
  if (EqualNoCase(word, kReport)) {
    source.kind = PartKind::Report;
    return source;
  }
  if (side == Side::Sent && EqualNoCase(word, kSerial)) {
    source.kind = PartKind::Serial;
    return source;
  }
  if (side == Side::Sent && (word.empty() || word.front() != '@')) {
    source.text = std::string(typed);
    return source;
  }
  std::string_view names = word.substr(!word.empty() && word.front() == '@' ? 1 : 0);
  source.kind = PartKind::Fields;
  while (true) {
    const std::size_t bar = names.find('|');
    const std::string_view name = Trim(names.substr(0, bar));
    if (name.empty()) throw std::invalid_argument("\"" + std::string(typed) + "\" holds an empty field name");
    if (name.find_first_of(" <>:,") != std::string_view::npos) {
      throw std::invalid_argument("\"" + std::string(name) + "\" is no ADIF field name");
    }
    source.fields.push_back(UpperCase(name));
    // A bar at the end, as in "A|", leaves an empty name for the next turn, which throws.
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return source;
}

std::string TextOfSource(Side side, const PartSource& source) {
  switch (source.kind) {
    case PartKind::Report: return std::string(kReport);
    case PartKind::Serial: return std::string(kSerial);
    case PartKind::Text: return source.text;
    case PartKind::Fields:
    case PartKind::Exchange: {
      // Sent fields STATE and QTH give "@STATE|QTH", which PartSourceFromText splits again.
      std::string text = side == Side::Sent ? "@" : "";
      for (std::size_t i = 0; i < source.fields.size(); ++i) text += (i > 0 ? "|" : "") + source.fields[i];
      return text;
    }
  }
  return {};
}

}  // namespace tarvelo
