#pragma once
// The sent and received exchange columns of a QSO line, and the groups a run has written.

#include <string>
#include <string_view>

#include "AdifTags.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// What the exchange columns carry from one QSO line to the next during a run.
struct ExchangeState {
  std::string sentText;  // the fixed sent group, or the serial number to send next
  GroupList sent;
  GroupList received;
};

// The layout of both exchange columns for `contest` (none: as is).
GroupAlignment AlignmentFor(const ContestEntry* contest);

// A numeric group (an integer of 0 or more) with "0"s in front up to the format's width.
std::string PadSerial(std::string_view group, SerialWidth format);

// The group laid out as the column: filled to 10 characters left- or right-aligned (a longer
// group is kept whole), or as is.
std::string AlignGroup(std::string_view group, GroupAlignment alignment);

// The most characters of a group that a list keeps; a longer one is kept cut, with "...".
inline constexpr std::size_t kGroupShown = 64;

// Appends the trimmed column (cut to kGroupShown) when it is not empty, new, and the list is not yet full.
void RememberGroup(GroupList& list, std::string_view column);

// The sent column of a record; may advance state.sentText and add to state.sent. Throws
// ConversionError: a malformed tag, or a serial number to advance that is not a number or has
// reached 2147483647.
std::string SentGroupColumn(const RecordText& record, const ConversionOptions& options, ExchangeState& state);

// The received column of a record; may add to state.received. Throws ConversionError.
std::string ReceivedGroupColumn(const RecordText& record, const ConversionOptions& options, ExchangeState& state);

}  // namespace tarvelo
