// libFuzzer target: arbitrary bytes as the ADIF source of a conversion run, under options taken
// from the input's first bytes. Nothing may crash or hang, and a run either completes with a whole
// file or fails with a message and nothing committed; fed in pieces, it gives the same. The reader's
// wide steps must give what its byte-at-a-time reference gives: the same records, fields and lines;
// and each record's QSO line made in one go must be the line laid out column by column, with the
// same facts and groups.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifReader.h"
#include "FuzzInput.h"
#include "cabrillo/QsoLine.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/Streams.h"

namespace {

// Everything the reader hands out, as one text to compare.
std::string ReadAll(std::string_view text, tarvelo::bytes::Steps steps, std::size_t readSize) {
  tarvelo::MemorySource source(text);
  tarvelo::AdifReader reader(source, nullptr, steps, readSize);
  std::string seen;
  try {
    if (!reader.SkipHeader()) return "no header end";
    tarvelo::RecordText record;
    std::int64_t line = 0;
    while (reader.NextRecord(record, line)) {
      seen += "record " + std::to_string(line) + '\n';
      for (const tarvelo::AdifField& field : record.Fields()) {
        seen.append(record.NameOf(field)).append(field.malformed() ? "!" : "=").append(field.value()).append("\n");
      }
    }
    seen += "rest " + std::to_string(reader.TextWithoutEorLine()) + ' ' + std::to_string(reader.TextAfterEndMarkLine());
  } catch (const tarvelo::RecordTooLong& error) {
    seen += "too long " + std::to_string(error.line) + ' ' + error.start;
  }
  return seen;
}

// Each record's line, made both ways, is the same line with the same facts and groups.
bool LinesAgree(std::string_view text, const tarvelo::ConversionOptions& options) {
  tarvelo::MemorySource source(text);
  tarvelo::AdifReader reader(source, nullptr);
  tarvelo::QsoLineMaker maker(options);
  tarvelo::ExchangeState wideExchange, plainExchange;
  wideExchange.sentText = plainExchange.sentText = options.SentGroupText;
  tarvelo::QsoFacts wideFacts, plainFacts;
  tarvelo::MemorySink sink;
  tarvelo::LineWriter lines(sink);
  try {
    if (!reader.SkipHeader()) return true;
    tarvelo::RecordText record;
    std::int64_t line = 0;
    while (reader.NextRecord(record, line)) {
      std::string wide, plain;
      std::vector<tarvelo::ColumnSpan> wideColumns, plainColumns;
      bool wideFailed = false, plainFailed = false;
      try {
        tarvelo::RecordFault fault;
        wide = maker.BuildQsoLine(lines, wideFacts, record, wideExchange, fault);
        wideFailed = static_cast<bool>(fault);
        wideColumns.assign(maker.Columns().begin(), maker.Columns().end());
      } catch (const tarvelo::ConversionError&) {
        wideFailed = true;
      }
      try {
        maker.BuildReference(plain, plainFacts, record, plainExchange);
        plainColumns.assign(maker.Columns().begin(), maker.Columns().end());
      } catch (const tarvelo::ConversionError&) {
        plainFailed = true;
      }
      if (wideFailed != plainFailed) return false;
      if (wideFailed) {
        wideExchange = plainExchange;
        continue;
      }
      if (wide != plain || wideColumns != plainColumns || !(wideFacts == plainFacts) || wideExchange.sent != plainExchange.sent ||
          wideExchange.received != plainExchange.received || wideExchange.sentText != plainExchange.sentText) {
        return false;
      }
    }
  } catch (const tarvelo::RecordTooLong&) {
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < tarvelo::fuzz::kOptionBytes) return 0;
  const tarvelo::ConversionOptions options = tarvelo::fuzz::OptionsFrom(data);
  const std::string_view text(reinterpret_cast<const char*>(data) + tarvelo::fuzz::kOptionBytes,
                              size - tarvelo::fuzz::kOptionBytes);
  tarvelo::MemorySource source(text, "the ADIF file");  // named as a PieceConversion names its source
  tarvelo::MemorySink sink;
  const tarvelo::ConversionResult result = tarvelo::RunConversion(options, source, sink);
  const bool completed = result.outcome == tarvelo::RunOutcome::Completed;
  if (completed != sink.Committed().has_value() || completed == result.failure.has_value()) std::abort();
  // The same run fed in pieces of a few bytes gives the same file, warnings and failure.
  tarvelo::MemorySink pieceSink;
  tarvelo::PieceConversion pieces(options, text.size(), pieceSink);
  const std::size_t pieceSize = 1 + data[1] % 61;
  for (std::size_t at = 0; at < text.size() && pieces.Push(text.substr(at, pieceSize)); at += pieceSize) {
  }
  const tarvelo::ConversionResult pieceResult = pieces.Finish();
  if (pieceResult.outcome != result.outcome || pieceSink.Committed() != sink.Committed() ||
      pieceResult.warnings.size() != result.warnings.size() ||
      (result.failure.has_value() && pieceResult.failure->text != result.failure->text)) {
    std::abort();
  }
  for (std::size_t i = 0; i < result.warnings.size(); ++i) {
    if (pieceResult.warnings[i].text != result.warnings[i].text) std::abort();
  }
  // A buffer of a few bytes makes nearly every record cross its edge.
  const std::size_t smallRead = 1 + data[0] % 97;
  if (ReadAll(text, tarvelo::bytes::Steps::Wide, smallRead) !=
      ReadAll(text, tarvelo::bytes::Steps::Plain, tarvelo::AdifReader::kReadSize)) {
    std::abort();
  }
  if (!LinesAgree(text, options)) std::abort();
  return 0;
}
