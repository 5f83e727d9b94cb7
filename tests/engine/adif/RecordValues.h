#pragma once
// The values the tests of reading look at in a record, each throwing as the run's reference does
// (ThrowFault) where the run's own lookups note a fault.

#include <optional>
#include <string_view>

#include "adif/AdifTags.h"
#include "text/Text.h"

namespace tarvelo {

// FieldValue, throwing ConversionError "The NAME tag is malformed." for a malformed tag.
inline std::optional<std::string_view> FindTagValue(const RecordText& record, std::string_view name) {
  RecordFault fault;
  const auto value = FieldValue(record, name, fault);
  if (fault) ThrowFault(fault);
  return value;
}
inline std::optional<std::string_view> FindTagValue(const RecordText& record, KnownField field) {
  RecordFault fault;
  const auto value = FieldValue(record, field, fault);
  if (fault) ThrowFault(fault);
  return value;
}

// NeededValue, throwing ConversionError "NAME is missing." or for a malformed tag.
inline std::string_view TagValue(const RecordText& record, KnownField field) {
  RecordFault fault;
  const std::string_view value = NeededValue(record, field, fault);
  if (fault) ThrowFault(fault);
  return value;
}

// CALL's value without blanks around it. Throws ConversionError "CALL is missing." or for a
// malformed tag.
inline std::string_view CallValue(const RecordText& record) { return Trim(TagValue(record, KnownField::Call)); }

}  // namespace tarvelo
