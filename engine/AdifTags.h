#pragma once
// Finding ADIF fields in a record text by their tag opening, "<" + NAME + ":".

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// The fields every QSO line looks up. A record text finds all of them in one pass over its "<"
// places, instead of one pass for each.
enum class KnownField : std::uint8_t { Freq, Band, Mode, QsoDate, TimeOn, RstSent, RstRcvd, Call, Stx, Srx, State };
inline constexpr std::size_t kKnownFieldCount = 11;

// The tag opening of a known field, "<FREQ:" for KnownField::Freq.
std::string_view OpeningOf(KnownField field);

// A record text with the places of its "<" noted once, so that each field lookup only compares
// at those places instead of searching the whole text again.
class RecordText {
 public:
  // Notes the places of "<" in `text` itself.
  explicit RecordText(std::string_view text);
  // Takes places already noted: offsets of every "<" of `text`, in order, counted from a point
  // `base` characters before the start of `text`.
  RecordText(std::string_view text, std::span<const std::uint32_t> openings, std::size_t base);
  RecordText(const RecordText&) = delete;
  RecordText& operator=(const RecordText&) = delete;

  std::string_view text() const { return text_; }
  std::span<const std::uint32_t> Openings() const { return openings_; }
  std::size_t Base() const { return base_; }
  // TagPosition of the field's tag opening.
  std::size_t PositionOf(KnownField field) const { return known_[static_cast<std::size_t>(field)]; }

 private:
  void NoteKnownFields();

  std::string_view text_;
  std::vector<std::uint32_t> owned_;
  std::span<const std::uint32_t> openings_;
  std::size_t base_ = 0;
  std::array<std::size_t, kKnownFieldCount> known_{};
};

// "<" + name + ":", the text that finds a field.
std::string TagOpening(std::string_view name);

// Position (counted from 1) of the first occurrence of `opening`, which begins with "<", in
// `record`; 0 when absent.
std::size_t TagPosition(const RecordText& record, std::string_view opening);

// Value of the field whose tag opening first occurs in `record`: after the opening come decimal
// digits (the length), optionally ":" and a type indicator, then ">"; the value is that many
// characters after ">", fewer where the record ends. Throws ConversionError "NAME is missing."
// when the tag is absent, "The NAME tag is malformed." when its length is no number within the
// signed 32-bit range or no ">" closes it.
std::string_view TagValue(const RecordText& record, std::string_view opening);
std::string_view TagValue(const RecordText& record, KnownField field);

// TagValue of the field, or nothing when the record does not hold its tag. Throws ConversionError
// for a malformed tag.
std::optional<std::string_view> FindTagValue(const RecordText& record, std::string_view opening);
std::optional<std::string_view> FindTagValue(const RecordText& record, KnownField field);

// CALL's value: the text after the first ">" behind "<CALL:", up to the next "<", trimmed.
// The length in the tag is ignored. Throws ConversionError "CALL is missing." when the record has no CALL.
std::string_view CallValue(const RecordText& record);

}  // namespace tarvelo
