#pragma once

#include <stdexcept>

namespace tarvelo {

// A record that cannot be turned into a QSO line. The message is the reason, one sentence the
// user reads after "Error in line L: ", such as "CALL is missing." or "The FREQ tag is malformed.".
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A serial number that cannot count on: no later record could be numbered either, so it ends the
// run rather than leaving its record out.
class SerialNumberError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};

}  // namespace tarvelo
