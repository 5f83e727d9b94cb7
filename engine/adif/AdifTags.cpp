#include "adif/AdifTags.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "adif/TagWalk.h"
#include "run/ConversionError.h"
#include "text/Text.h"

namespace tarvelo {
namespace {

constexpr std::array<std::string_view, kKnownFieldCount> kKnownNames = {
    "FREQ", "BAND", "MODE", "QSO_DATE", "TIME_ON", "TIME_OFF", "RST_SENT", "RST_RCVD", "CALL", "STX", "SRX", "STATE",
    "CONTEST_ID", "VE_PROV", "ARRL_SECT", "NAME", "CLASS", "PRECEDENCE", "CHECK", "GRIDSQUARE", "MY_GRIDSQUARE", "IOTA",
    "MY_IOTA", "STX_STRING", "SRX_STRING"};

}  // namespace

std::string_view NameOf(KnownField field) { return kKnownNames[static_cast<std::size_t>(field)]; }

RecordText::RecordText(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw ConversionError("The record is longer than 4 GiB.");
  WalkLimits limits;
  limits.end = text.size();
  limits.final = true;
  limits.longest = std::numeric_limits<std::size_t>::max();
  std::size_t at = 0;
  WalkTags<bytes::Steps::Plain>(text.data(), at, limits, nullptr, *this);
  text_ = text.substr(0, at);
}

void RecordText::AddSlowly(std::string_view name, std::string_view value, std::uint8_t known) {
  if (count_ >= kMostFields && (known == kNotKnown || known_[known] != nullptr)) return;
  if (count_ == capacity_) Grow(count_ + 1);
  AdifField* const field = &fields_[count_++];
  const std::size_t nameBack =
      value.data() != nullptr ? static_cast<std::size_t>(value.data() - name.data()) : AdifField::kApart;
  if (nameBack < AdifField::kApart) {
    *field = AdifField(value.data(), AdifField::ShapeOf(value.size(), name.size(), nameBack));
  } else {
    *field = AdifField(value.data(), AdifField::ShapeOf(value.size(), apart_.size(), AdifField::kApart));
    apart_.push_back(name);
  }
  if (known != kNotKnown && known_[known] == nullptr) known_[known] = field;
}

void RecordText::Grow(std::size_t fields) {
  std::size_t capacity = capacity_;
  while (capacity < fields) capacity = std::min(2 * capacity + 16, kMostFields + kKnownFieldCount);
  if (capacity == capacity_) return;
  auto grown = std::make_unique<AdifField[]>(capacity);
  std::copy(fields_.get(), fields_.get() + count_, grown.get());
  for (const AdifField*& first : known_) {
    if (first != nullptr) first = grown.get() + (first - fields_.get());
  }
  fields_ = std::move(grown);
  capacity_ = capacity;
  room_ = std::min(capacity_, kMostFields);
}

const AdifField* RecordText::Find(std::string_view name) const {
  if (!apart_.empty()) {  // rare: a name held apart has its index where the others have their size
    for (const AdifField& field : Fields()) {
      if (NameOf(field) == name) return &field;
    }
    return nullptr;
  }
  for (const AdifField& field : Fields()) {
    const AdifField::Shape shape = field.shape_;
    if (shape.nameSize == name.size() && std::memcmp(field.value_ - shape.nameBack, name.data(), name.size()) == 0) {
      return &field;
    }
  }
  return nullptr;
}

std::string RecordFault::Text() const {
  switch (kind) {
    case Kind::None: break;
    case Kind::Missing: return std::string(field) + " is missing.";
    case Kind::Malformed: return "The " + std::string(field) + " tag is malformed.";
    case Kind::NoFrequency: return "FREQ and BAND are both missing.";
    case Kind::NoTime: return "TIME_ON is missing.";
  }
  return {};
}

void ThrowFault(const RecordFault& fault) { throw ConversionError(fault.Text()); }

}  // namespace tarvelo
