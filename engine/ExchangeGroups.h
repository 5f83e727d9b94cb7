#pragma once
// The sent and received exchange columns of a QSO line, and the groups a run has written.

#include <string>
#include <string_view>
#include <vector>

#include "AdifTags.h"
#include "ConversionHost.h"
#include "ConversionOptions.h"

namespace tarvelo {

// The first distinct groups (trimmed, compared without regard to letter case) that a run wrote,
// in first-seen order. Only as many are kept as the closing summary can name.
using GroupList = std::vector<std::string>;
inline constexpr std::size_t kGroupsKept = 5;

enum class GroupAlignment { Left, Right, AsIs };

// The layout of both exchange columns for the contest at `contestIndex`.
GroupAlignment AlignmentFor(int contestIndex);

// A numeric group (an integer of 0 or more) with "0"s in front up to the format's width.
std::string PadSerial(std::string_view group, SerialWidth format);

// The group laid out as the contest's column: filled to 10 characters left- or right-aligned (a
// longer group is kept whole), or as is.
std::string AlignGroup(std::string_view group, int contestIndex);

// Appends the trimmed column when it is not empty, new, and the list is not yet full.
void RememberGroup(GroupList& list, std::string_view column);

// The sent column of a record; may advance options.SentGroupText (telling the host) and add to
// `sent`. Throws ConversionError: a malformed tag, or a serial number to advance that is not a
// number or has reached 2147483647.
std::string SentGroupColumn(const RecordText& record, ConversionOptions& options, ConversionHost& host,
                            GroupList& sent);

// The received column of a record; may add to `received`. Throws ConversionError.
std::string ReceivedGroupColumn(const RecordText& record, const ConversionOptions& options,
                                GroupList& received);

}  // namespace tarvelo
