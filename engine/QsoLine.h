#pragma once
// The Cabrillo QSO line of one ADIF record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AdifTags.h"
#include "ExchangeGroups.h"
#include "tarvelo/Options.h"

namespace tarvelo {

// The frequency column from a FREQ value: kilohertz below 100 MHz, a band text above.
std::string FrequencyFromFreq(std::string_view freq);

// The frequency column from a BAND value: an ADIF band name gives its lower edge's column.
std::string FrequencyFromBand(std::string_view band);

// The Cabrillo mode for an ADIF MODE value (upper case), by the digital-mode mapping; a view of
// `mode` itself or of a constant text.
std::string_view MapMode(std::string_view mode, ModeMapping mapping);

// Where a column stands in a QSO line: characters [begin, end).
struct ColumnSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The columns of a QSO line, in their order.
enum class QsoColumn { Frequency, Mode, Date, Time, CallUsed, SentReport, SentExchange, Call, ReceivedReport, ReceivedExchange };
inline constexpr std::size_t kQsoColumns = 10;

// What the log check reads of a record besides its QSO line; the views point into the record text.
struct QsoFacts {
  std::string_view freq;         // the trimmed FREQ value, empty when the record has none
  bool freqInBand = false;       // FREQ as read lies in an amateur band
  bool freqFollowsBand = false;  // FREQ lies outside the record's BAND, so the column follows BAND
  bool freqInOtherBand = false;  // FREQ lies in another band than the record's BAND, and was used
  std::optional<std::size_t> band;  // the band of the frequency the column was made from (Bands.h)
  std::string_view mode;         // the Cabrillo mode written
  std::string_view date;         // QSO_DATE as read
  std::string_view time;         // TIME_ON as read, or TIME_OFF in its place
  bool timeFromTimeOff = false;  // the record has no TIME_ON
  std::string_view call;         // the call written: the trimmed CALL value, a slashed zero as "0"
  std::string callText;          // holds the call when it had to be changed
  ColumnSpan dateColumn, timeColumn, sentColumn, receivedColumn;
  // The columns (a bit each, in QsoColumn's order) in which control characters became "?".
  std::uint32_t controlColumns = 0;
};

// The call used, as every line of the file has it: without blanks around it.
std::string_view CallUsedOf(const ConversionOptions& options);

// "QSO: " and the ten columns of the record, each followed by one blank; the exchange columns
// come from SentGroupColumn and ReceivedGroupColumn, with their effects on `exchange`. The time is
// TIME_ON's, or TIME_OFF's when the record has no TIME_ON. A call longer than its 13 characters is
// written whole. Throws ConversionError, the first failing column deciding.
std::string BuildQsoLine(const RecordText& record, const ConversionOptions& options, ExchangeState& exchange);

// BuildQsoLine into `line`, replacing what it held, so that its buffer serves record after record;
// `facts` tells what the line was made of.
void BuildQsoLine(std::string& line, QsoFacts& facts, const RecordText& record, const ConversionOptions& options,
                  ExchangeState& exchange);

}  // namespace tarvelo
