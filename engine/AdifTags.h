#pragma once
// Finding ADIF fields in a record text by their tag opening, "<" + NAME + ":".

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvelo {

// "<" + name + ":", the text that finds a field.
std::string TagOpening(std::string_view name);

// Position (counted from 1) of the first occurrence of `opening` in `record`; 0 when absent.
std::size_t TagPosition(std::string_view record, std::string_view opening);

// Value of the field whose tag opening first occurs in `record`: after the opening come decimal
// digits (the length), optionally ":" and a type indicator, then ">"; the value is that many
// characters after ">", fewer where the record ends. Throws ConversionError when the tag is
// absent or its length is not a number within the signed 32-bit range.
std::string_view TagValue(std::string_view record, std::string_view opening);

// CALL's value: the text after the first ">" behind "<CALL:", up to the next "<", trimmed.
// The length in the tag is ignored. Throws ConversionError when the record has no CALL.
std::string_view CallValue(std::string_view record);

}  // namespace tarvelo
