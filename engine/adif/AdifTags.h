#pragma once
// An ADIF record walked into its fields, tag after tag, as ADIF defines it: each tag's length
// tells where its value ends, so text inside a value is never taken for a tag.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "text/Text.h"
#include "bytes/WordBytes.h"

namespace tarvelo {

// The fields a QSO line and its checks look up, and those the built-in layouts' parts are made of;
// the walk notes the first of each as it passes.
enum class KnownField : std::uint8_t {
  Freq, Band, Mode, QsoDate, TimeOn, TimeOff, RstSent, RstRcvd, Call, Stx, Srx, State, ContestId,
  VeProv, ArrlSect, Name, Class, Precedence, Check, Gridsquare, MyGridsquare, Iota, MyIota, StxString, SrxString
};
inline constexpr std::size_t kKnownFieldCount = 25;

// The name of a known field, "FREQ" for KnownField::Freq.
std::string_view NameOf(KnownField field);

// The known field named `name` (in capitals), told by its length and a word or two of its
// characters; none for any other name. Four characters from its start must be readable (a tag's
// name is followed by at least ":").
[[gnu::always_inline]] inline std::optional<KnownField> KnownFieldNamed(std::string_view name) {
  using bytes::Key4;
  constexpr std::size_t kWord = sizeof(std::uint32_t);  // the characters of a Key4
  const std::uint32_t head = bytes::Load4(name.data());
  switch (name.size()) {
    case std::string_view("STX").size():
      if (head == Key4("STX:")) return KnownField::Stx;
      if (head == Key4("SRX:")) return KnownField::Srx;
      return std::nullopt;
    case std::string_view("CALL").size():
      switch (head) {
        case Key4("CALL"): return KnownField::Call;
        case Key4("FREQ"): return KnownField::Freq;
        case Key4("BAND"): return KnownField::Band;
        case Key4("MODE"): return KnownField::Mode;
        case Key4("NAME"): return KnownField::Name;
        case Key4("IOTA"): return KnownField::Iota;
        default: return std::nullopt;
      }
    case std::string_view("STATE").size():
      if (head == Key4("STAT") && name[kWord] == 'E') return KnownField::State;
      if (head == Key4("CLAS") && name[kWord] == 'S') return KnownField::Class;
      if (head == Key4("CHEC") && name[kWord] == 'K') return KnownField::Check;
      return std::nullopt;
    case std::string_view("TIME_ON").size(): {
      const std::uint32_t tail = bytes::Load4(name.data() + name.size() - kWord);
      if (head == Key4("TIME") && tail == Key4("E_ON")) return KnownField::TimeOn;
      if (head == Key4("VE_P") && tail == Key4("PROV")) return KnownField::VeProv;
      if (head == Key4("MY_I") && tail == Key4("IOTA")) return KnownField::MyIota;
      return std::nullopt;
    }
    case std::string_view("QSO_DATE").size(): {
      const std::uint32_t tail = bytes::Load4(name.data() + name.size() - kWord);
      if (head == Key4("QSO_") && tail == Key4("DATE")) return KnownField::QsoDate;
      if (head == Key4("RST_") && tail == Key4("SENT")) return KnownField::RstSent;
      if (head == Key4("RST_") && tail == Key4("RCVD")) return KnownField::RstRcvd;
      if (head == Key4("TIME") && tail == Key4("_OFF")) return KnownField::TimeOff;
      return std::nullopt;
    }
    case std::string_view("ARRL_SECT").size():
      if (name == "ARRL_SECT") return KnownField::ArrlSect;
      return std::nullopt;
    case std::string_view("CONTEST_ID").size():
      if (name == "CONTEST_ID") return KnownField::ContestId;
      if (name == "GRIDSQUARE") return KnownField::Gridsquare;
      if (name == "PRECEDENCE") return KnownField::Precedence;
      if (name == "STX_STRING") return KnownField::StxString;
      if (name == "SRX_STRING") return KnownField::SrxString;
      return std::nullopt;
    case std::string_view("MY_GRIDSQUARE").size():
      if (name == "MY_GRIDSQUARE") return KnownField::MyGridsquare;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// A known field's place in KnownField's order, as a byte; kNotKnown for any other field.
inline constexpr std::uint8_t kNotKnown = kKnownFieldCount;
[[gnu::always_inline]] inline std::uint8_t KnownIndexOf(std::string_view name) {
  const auto known = KnownFieldNamed(name);
  return known ? static_cast<std::uint8_t>(*known) : kNotKnown;
}

// One tag of a record: where its value stands in the text, and its name (RecordText::NameOf); a
// malformed tag (its length no number within the signed 32-bit range, or no ">" closing it) has no
// value, not even an empty one (its value has no data). Two words, so that the walk stores a field
// in two stores: the value's place, and its size with where the name stands before it.
class AdifField {
 public:
  std::string_view value() const { return {value_, shape_.size}; }
  bool malformed() const { return value_ == nullptr; }

  // The shape of a field whose value of `size` bytes (below 4 GiB) follows its name of `nameSize`
  // characters by `nameBack` bytes from the name's start, both below kApart: one word, as the
  // field holds it after the value's place.
  static constexpr std::uint32_t kApart = std::numeric_limits<std::uint16_t>::max();
  static constexpr std::uint64_t ShapeOf(std::uint64_t size, std::uint64_t nameSize, std::uint64_t nameBack) {
    // Shape's fields as the word holds them, the first in its low bits on a little-endian processor.
    constexpr unsigned kSizeBits = 8 * sizeof(Shape::size);
    constexpr unsigned kNameSizeBits = 8 * sizeof(Shape::nameSize);
    constexpr unsigned kWordBits = 8 * sizeof(std::uint64_t);
    if constexpr (std::endian::native == std::endian::little) {
      return size | nameSize << kSizeBits | nameBack << (kSizeBits + kNameSizeBits);
    }
    return size << (kWordBits - kSizeBits) | nameSize << (kWordBits - kSizeBits - kNameSizeBits) | nameBack;
  }
  // `shape` with the value's size `size` instead.
  static constexpr std::uint64_t Resized(std::uint64_t shape, std::uint64_t size) {
    return (shape & ~ShapeOf(std::numeric_limits<std::uint32_t>::max(), 0, 0)) | ShapeOf(size, 0, 0);
  }
  AdifField() = default;
  AdifField(const char* value, std::uint64_t shape) : value_(value) { std::memcpy(&shape_, &shape, sizeof shape_); }

 private:
  friend class RecordText;
  struct Shape {
    std::uint32_t size;
    std::uint16_t nameSize;
    // Where the name begins before the value; kApart: the name is the record's name apart of index
    // nameSize (too long for 16 bits, or a malformed tag's, whose value has no place to count from).
    std::uint16_t nameBack;
  };
  static_assert(sizeof(Shape) == sizeof(std::uint64_t));
  const char* value_ = nullptr;
  Shape shape_{};
};
static_assert(sizeof(AdifField) == sizeof(const char*) + sizeof(std::uint64_t));

// The fields of one record, in their order, and where the first of each known field is.
class RecordText {
 public:
  // The most fields a record keeps besides the first of each known field; no log needs more, and
  // memory stays bounded for a 4 MiB record of tiny fields.
  static constexpr std::size_t kMostFields = 4096;

  RecordText() = default;
  // Walks `text` (below 4 GiB) as one record, up to its first "<EOR>" or its end.
  explicit RecordText(std::string_view text);
  RecordText(const RecordText&) = delete;
  RecordText& operator=(const RecordText&) = delete;

  // The text the record was walked in: from the end of the one before it up to its "<EOR>".
  std::string_view text() const { return text_; }
  std::span<const AdifField> Fields() const { return {fields_.get(), count_}; }
  // The name of the record's field `field`, as it stands in the text.
  std::string_view NameOf(const AdifField& field) const {
    const AdifField::Shape shape = field.shape_;
    return shape.nameBack != AdifField::kApart ? std::string_view(field.value_ - shape.nameBack, shape.nameSize)
                                               : apart_[shape.nameSize];
  }
  // The first field of that name, or nothing.
  const AdifField* Known(KnownField field) const { return known_[static_cast<std::size_t>(field)]; }
  // The first kept field of that name (see kMostFields), or nothing.
  const AdifField* Find(std::string_view name) const;

  // For the walk: forgets the fields.
  void Clear() {
    if (count_ == 0) return;  // nothing was added since the record was last cleared
    count_ = 0;
    anyMalformed_ = false;
    apart_.clear();
    // A copy, which compilers write as a row of wide stores: fill() and memset are a loop of this many.
    static constexpr decltype(known_) kNone{};
    std::memcpy(known_.data(), kNone.data(), sizeof kNone);
  }
  // Whether a field of a malformed tag was added since the record was last cleared.
  bool AnyMalformed() const { return anyMalformed_; }
  std::size_t Size() const { return count_; }

  // For the walk: where the next field goes, for a loop that adds fields in a row with nothing
  // else changing the record meanwhile; a copy in registers (the record's own members would be
  // read again after every field stored, as the compiler cannot tell them apart from the fields).
  struct Cursor {
    AdifField* next;  // where the next field goes
    AdifField* room;  // the end of the room
    RecordText* record;  // whose known_ the first of each known field goes to
    // Adds a well-formed field, its value at `value` and of the shape `shape` (AdifField::ShapeOf),
    // whose name is the known field `known` (KnownIndexOf); false, adding nothing, when the room
    // is used up.
    [[gnu::always_inline]] bool Add(const char* value, std::uint64_t shape, std::uint8_t knownField) {
      if (next >= room) return false;
      AddInRoom(value, shape, knownField);
      return true;
    }
    // Add where the room is known to hold it.
    [[gnu::always_inline]] void AddInRoom(const char* value, std::uint64_t shape, std::uint8_t knownField) {
      *next = AdifField(value, shape);
      const AdifField*& first = record->known_[knownField];  // for kNotKnown, a place nothing reads
      first = first != nullptr ? first : next;
      ++next;
    }
    // AddInRoom for a field that is known to be the first of its known field `firstKnown`, or
    // whose firstKnown is kNotKnown.
    [[gnu::always_inline]] void AddFirstInRoom(const char* value, std::uint64_t shape, std::uint8_t firstKnown) {
      *next = AdifField(value, shape);
      record->known_[firstKnown] = next;
      ++next;
    }
  };
  Cursor TakeCursor() { return {fields_.get() + count_, fields_.get() + room_, this}; }
  // The record holds the fields the cursor added.
  void GiveBack(const Cursor& cursor) { count_ = static_cast<std::size_t>(cursor.next - fields_.get()); }
  // For the walk: room for `fields` fields in all (at most kMostFields), so that a cursor may add
  // fields up to that many.
  void Reserve(std::size_t fields) {
    if (room_ < fields) Grow(fields);
  }

  // For the walk: adds a well-formed field, of `name` and `value` as they stand in the text (the
  // name before the value), whose name is the known field `known` (KnownIndexOf).
  void Add(std::string_view name, std::string_view value, std::uint8_t known) {
    const auto nameBack = static_cast<std::size_t>(value.data() - name.data());
    Cursor cursor = TakeCursor();
    if (nameBack < AdifField::kApart &&  // and so is the name, which lies before the value
        cursor.Add(value.data(), AdifField::ShapeOf(value.size(), name.size(), nameBack), known)) {
      GiveBack(cursor);
    } else {
      AddSlowly(name, value, known);
    }
  }
  // For the walk: adds the field of a malformed tag named `name`.
  void AddMalformed(std::string_view name) {
    anyMalformed_ = true;
    AddSlowly(name, std::string_view{}, KnownIndexOf(name));
  }

  void SetText(std::string_view text) { text_ = text; }

 private:
  // Makes room for at least `fields` fields (up to kMostFields), or for one more.
  void Grow(std::size_t fields);
  // Adds a field where the room is used up, its name is held apart, or the field is malformed (a
  // value without data): grows the room, and keeps beyond kMostFields fields only the first of a
  // known field.
  void AddSlowly(std::string_view name, std::string_view value, std::uint8_t known);

  std::string_view text_;
  std::unique_ptr<AdifField[]> fields_;  // the first count_ are the record's
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;
  std::size_t room_ = 0;  // the fields a Cursor may add: min(capacity_, kMostFields)
  bool anyMalformed_ = false;
  // The first field of each known field in fields_, or nothing; one more place, for any other field.
  std::array<const AdifField*, kKnownFieldCount + 1> known_{};
  std::vector<std::string_view> apart_;  // the names held apart from their fields (AdifField)
};

// Why a record cannot become a QSO line, as a value: the lookups of a line's columns return it
// rather than throw, since a log may hold millions of records that are left out.
struct RecordFault {
  enum class Kind : std::uint8_t { None, Missing, Malformed, NoFrequency, NoTime };
  Kind kind = Kind::None;
  std::string_view field;  // the field's name, for Missing and Malformed; valid while its record is

  explicit operator bool() const { return kind != Kind::None; }
  // Notes the fault unless one is noted already: the first failing column decides.
  void Note(Kind noted, std::string_view name = {}) {
    if (kind != Kind::None) return;
    kind = noted;
    field = name;
  }
  // The reason, one sentence the user reads after "Error in line L: ": "CALL is missing.", "The
  // FREQ tag is malformed.", "FREQ and BAND are both missing.", "TIME_ON is missing.".
  std::string Text() const;
};

// The value of `field`, a field of `record` or none; a malformed tag notes its fault and gives none.
inline std::optional<std::string_view> ValueOf(const RecordText& record, const AdifField* field, RecordFault& fault) {
  if (field == nullptr) return std::nullopt;
  if (field->malformed()) {
    fault.Note(RecordFault::Kind::Malformed, record.NameOf(*field));
    return std::nullopt;
  }
  return field->value();
}

// Value of the record's first field of that name: nothing when it has none, or when its tag is
// malformed, which `fault` then notes.
inline std::optional<std::string_view> FieldValue(const RecordText& record, KnownField field, RecordFault& fault) {
  return ValueOf(record, record.Known(field), fault);
}
inline std::optional<std::string_view> FieldValue(const RecordText& record, std::string_view name, RecordFault& fault) {
  return ValueOf(record, record.Find(name), fault);
}

// FieldValue of a field the line cannot do without: its absence is noted as Missing.
inline std::string_view NeededValue(const RecordText& record, KnownField field, RecordFault& fault) {
  const AdifField* found = record.Known(field);
  if (found == nullptr) {
    fault.Note(RecordFault::Kind::Missing, NameOf(field));
    return {};
  }
  return ValueOf(record, found, fault).value_or(std::string_view{});
}

// Throws ConversionError with the fault's text.
[[noreturn]] void ThrowFault(const RecordFault& fault);

// The value of the record's first field of that name; none when it has none or its tag is
// malformed: for what may do without the field, where a malformed tag is no fault.
inline std::optional<std::string_view> WellFormedValue(const AdifField* field) {
  if (field == nullptr || field->malformed()) return std::nullopt;
  return field->value();
}
inline std::optional<std::string_view> WellFormedValue(const RecordText& record, KnownField field) {
  return WellFormedValue(record.Known(field));
}

}  // namespace tarvelo
