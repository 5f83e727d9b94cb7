#pragma once
// The Cabrillo QSO line of one ADIF record.

#include <string>
#include <string_view>

#include "AdifTags.h"
#include "ConversionHost.h"
#include "ConversionOptions.h"
#include "ExchangeGroups.h"

namespace tarvelo {

// The frequency column from a FREQ value: kilohertz below 100 MHz, a band text above.
std::string FrequencyFromFreq(std::string_view freq);

// The frequency column from a BAND value: an ADIF band name gives its lower edge's column.
std::string FrequencyFromBand(std::string_view band);

// The Cabrillo mode for an ADIF MODE value (upper case), by the digital-mode mapping; a view of
// `mode` itself or of a constant text.
std::string_view MapMode(std::string_view mode, ModeMapping mapping);

// "QSO: " and the ten columns of the record, each followed by one blank; the exchange columns
// come from SentGroupColumn and ReceivedGroupColumn, with their side effects. Throws
// ConversionError.
std::string BuildQsoLine(const RecordText& record, ConversionOptions& options, ConversionHost& host,
                         GroupList& sent, GroupList& received);

// BuildQsoLine into `line`, replacing what it held, so that its buffer serves record after record.
void BuildQsoLine(std::string& line, const RecordText& record, ConversionOptions& options, ConversionHost& host,
                  GroupList& sent, GroupList& received);

}  // namespace tarvelo
