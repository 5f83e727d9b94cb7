#pragma once

#include <stdexcept>

namespace tarvelo {

// A record that cannot be turned into a QSO line: a tag length that is no number, a field the
// line needs that the record lacks, a serial number that cannot be advanced. The run reports the
// record and ends; the message says what was wrong, for the developer.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarvelo
