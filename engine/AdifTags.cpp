#include "AdifTags.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "ConversionError.h"
#include "Text.h"
#include "WordBytes.h"

namespace tarvelo {
namespace {

constexpr std::array<std::string_view, kKnownFieldCount> kKnownOpenings = {
    "<FREQ:", "<BAND:", "<MODE:", "<QSO_DATE:", "<TIME_ON:", "<RST_SENT:", "<RST_RCVD:", "<CALL:", "<STX:", "<SRX:",
    "<STATE:"};

// The first four characters of a known field's name, as Load4 reads them.
constexpr std::uint32_t KeyOf(KnownField field) {
  return bytes::Key4(kKnownOpenings[static_cast<std::size_t>(field)].substr(1, 4));
}
static_assert(KeyOf(KnownField::RstSent) == KeyOf(KnownField::RstRcvd));

// Notes `at` as the place of the field when it is the first and the whole tag opening stands
// there; its first five characters are known to.
template <KnownField F>
void Note(std::string_view text, std::size_t at, std::array<std::size_t, kKnownFieldCount>& known) {
  constexpr std::string_view rest = kKnownOpenings[static_cast<std::size_t>(F)].substr(5);
  std::size_t& position = known[static_cast<std::size_t>(F)];
  if (position == 0 && at + 5 + rest.size() <= text.size() &&
      std::memcmp(text.data() + at + 5, rest.data(), rest.size()) == 0) {
    position = at + 1;
  }
}

std::string TagText(std::string_view opening) {
  return std::string(opening.substr(1, opening.size() >= 2 ? opening.size() - 2 : 0));
}

ConversionError Malformed(std::string_view opening) {
  return ConversionError("The " + TagText(opening) + " tag is malformed.");
}

ConversionError Missing(std::string_view opening) { return ConversionError(TagText(opening) + " is missing."); }

// The value of the field whose tag opening stands at `position` (counted from 1); see TagValue.
std::string_view ValueAt(std::string_view record, std::size_t position, std::string_view opening) {
  std::size_t i = position - 1 + opening.size();
  const std::size_t digits = i;
  std::int64_t length = 0;
  for (; i < record.size() && record[i] >= '0' && record[i] <= '9'; ++i) {
    length = length * 10 + (record[i] - '0');
    if (length > std::numeric_limits<std::int32_t>::max()) throw Malformed(opening);
  }
  if (i == digits) throw Malformed(opening);
  if (i < record.size() && record[i] == ':') i = record.find('>', i + 1);
  if (i >= record.size() || record[i] != '>') throw Malformed(opening);
  return record.substr(i + 1, static_cast<std::size_t>(length));
}

}  // namespace

std::string_view OpeningOf(KnownField field) { return kKnownOpenings[static_cast<std::size_t>(field)]; }

std::string TagOpening(std::string_view name) {
  std::string opening = "<";
  opening += name;
  opening += ':';
  return opening;
}

RecordText::RecordText(std::string_view text) : text_(text) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    owned_.push_back(static_cast<std::uint32_t>(at));
  }
  openings_ = owned_;
  NoteKnownFields();
}

RecordText::RecordText(std::string_view text, std::span<const std::uint32_t> openings, std::size_t base)
    : text_(text), openings_(openings), base_(base) {
  NoteKnownFields();
}

void RecordText::NoteKnownFields() {
  constexpr std::size_t kShortest = 5;  // "<STX:"
  for (const std::size_t place : openings_) {
    const std::size_t at = place - base_;
    if (at + kShortest > text_.size()) break;
    switch (bytes::Load4(text_.data() + at + 1)) {
      case KeyOf(KnownField::Freq): Note<KnownField::Freq>(text_, at, known_); break;
      case KeyOf(KnownField::Band): Note<KnownField::Band>(text_, at, known_); break;
      case KeyOf(KnownField::Mode): Note<KnownField::Mode>(text_, at, known_); break;
      case KeyOf(KnownField::QsoDate): Note<KnownField::QsoDate>(text_, at, known_); break;
      case KeyOf(KnownField::TimeOn): Note<KnownField::TimeOn>(text_, at, known_); break;
      case KeyOf(KnownField::RstSent):  // and RstRcvd: both begin "<RST_"
        Note<KnownField::RstSent>(text_, at, known_);
        Note<KnownField::RstRcvd>(text_, at, known_);
        break;
      case KeyOf(KnownField::Call): Note<KnownField::Call>(text_, at, known_); break;
      case KeyOf(KnownField::Stx): Note<KnownField::Stx>(text_, at, known_); break;
      case KeyOf(KnownField::Srx): Note<KnownField::Srx>(text_, at, known_); break;
      case KeyOf(KnownField::State): Note<KnownField::State>(text_, at, known_); break;
      default: break;
    }
  }
}

std::size_t TagPosition(const RecordText& record, std::string_view opening) {
  const std::string_view text = record.text();
  const std::size_t size = opening.size();
  if (size < 5) {
    for (const std::size_t place : record.Openings()) {
      const std::size_t at = place - record.Base();
      if (text.compare(at, size, opening) == 0) return at + 1;
    }
    return 0;
  }
  // Every candidate starts with "<"; comparing the next four characters as one number rules out
  // nearly all the others at once.
  const std::uint32_t wanted = bytes::Load4(opening.data() + 1);
  for (const std::size_t place : record.Openings()) {
    const std::size_t at = place - record.Base();
    if (at + size > text.size()) continue;
    if (bytes::Load4(text.data() + at + 1) == wanted && std::memcmp(text.data() + at + 5, opening.data() + 5, size - 5) == 0) {
      return at + 1;
    }
  }
  return 0;
}

std::optional<std::string_view> FindTagValue(const RecordText& record, std::string_view opening) {
  const std::size_t position = TagPosition(record, opening);
  if (position == 0) return std::nullopt;
  return ValueAt(record.text(), position, opening);
}

std::optional<std::string_view> FindTagValue(const RecordText& record, KnownField field) {
  const std::size_t position = record.PositionOf(field);
  if (position == 0) return std::nullopt;
  return ValueAt(record.text(), position, OpeningOf(field));
}

std::string_view TagValue(const RecordText& record, std::string_view opening) {
  if (const auto value = FindTagValue(record, opening)) return *value;
  throw Missing(opening);
}

std::string_view TagValue(const RecordText& record, KnownField field) {
  if (const auto value = FindTagValue(record, field)) return *value;
  throw Missing(OpeningOf(field));
}

std::string_view CallValue(const RecordText& recordText) {
  const std::string_view record = recordText.text();
  const std::size_t position = recordText.PositionOf(KnownField::Call);
  if (position == 0) throw Missing(OpeningOf(KnownField::Call));
  const std::size_t open = record.find('>', position - 1);
  if (open == std::string_view::npos) return {};
  const std::size_t close = record.find('<', open + 1);
  if (close == std::string_view::npos) return {};
  return Trim(record.substr(open + 1, close - open - 1));
}

}  // namespace tarvelo
