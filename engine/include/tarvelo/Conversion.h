#pragma once
// One conversion: the options and an ADIF log in, a Cabrillo file and a result out. The result is
// data that every front end renders; the texts users read are made from it here, so that every
// front end shows the same words.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tarvelo/FileError.h"
#include "tarvelo/Options.h"
#include "tarvelo/Streams.h"

namespace tarvelo {

// How a run ended. Every end but Completed leaves the sink uncommitted: an older file keeps its bytes.
// A record that cannot become a QSO line is left out with a warning, unless options.StrictRecords.
enum class RunOutcome {
  Completed,      // the Cabrillo file is complete and in place
  NoContestName,  // "all other contests" without a name; nothing read or written
  NoHeaderEnd,    // no "<eoh>" in a file that needs one
  RecordError,    // a record could not be converted
  FileFailure,    // a file could not be opened, created, read, written or replaced
  OtherFailure,   // out of memory, or another failure no file caused
};

// What a contest sponsor's log checker would reject in a completed file, in the order the warnings are listed.
enum class WarningKind {
  LeftOutRecords,      // records that could not become QSO lines were left out
  LogbookSpan,         // no contest period, and the QSOs span more than four days
  NoQsoLine,           // no record ended in <EOR>
  NoSentExchange,      // QSOs whose column of a sent part (the exchange) is blank: one warning a part
  NoReceivedExchange,  // QSOs whose column of a received part is blank: one warning a part
  TimeOffUsed,         // QSOs without TIME_ON, timed by TIME_OFF
  OutOfOrder,          // QSOs earlier than the QSO before them
  Twice,               // QSOs of the same call, band, mode, date and time as a QSO before them, kept all the same
  BadCall,             // QSOs whose call is empty or holds other characters than A-Z, 0-9 and /
  ControlCharacters,   // QSOs whose values held control characters, written as "?"
  OutsideBands,        // QSOs whose FREQ lies in no amateur band
  FreqOutsideBand,     // QSOs whose FREQ lies outside their BAND: the column follows the BAND
  FreqInOtherBand,     // QSOs whose FREQ lies in another band than their BAND: the FREQ was used
  DateTimeForm,        // QSOs whose date or time is in another form
  TextWithoutEor,      // text after the last <EOR>
  TextAfterEndMark,    // byte 26 stopped the reading, and text follows it
  PartsDiffer,         // QSOs whose received part has another number of words than the sent part of its label
  OtherModes,          // QSOs in other modes than CATEGORY-MODE allows
  OtherBands,          // QSOs on other bands than a single-band CATEGORY-BAND
  NoTransmitter,       // a multi-transmitter entry whose lines lack the transmitter: no field named for it
  OtherTransmitters,   // QSOs whose transmitter is not 0 or 1
  ContestName,         // a contest name of other characters than A-Z, 0-9 and "-", or longer than 32
};

struct Warning {
  WarningKind kind = WarningKind::NoQsoLine;
  std::int64_t count = 0;           // the QSOs it concerns; 0 for a finding about the file
  std::int64_t line = 0;            // the source line of the first of them, or of the finding; 0 when none
  std::vector<std::string> fields;  // ADIF fields it names (those with a value in every such QSO)
  std::string text;                 // the sentence users read
  // For LeftOutRecords: the first records left out, each its line and reason (without the full stop).
  std::vector<std::pair<std::int64_t, std::string>> records{};
  std::string part{};  // the part of the line it is about ("exchange", "qth"), for a finding about a part
};

// Why a run failed: a record's error fills line, reason and record; a file failure path,
// operation and error.
struct RunFailure {
  std::int64_t line = 0;   // where the failing record begins in the source (counted from 1)
  std::string reason;      // such as "MODE is missing."
  std::string record;      // the failing record's text, in capitals
  std::string path;        // the file that failed
  std::string operation;   // such as "Cannot open"
  std::error_code error;
  std::string text;        // the message users read
};

// The first distinct exchange groups a run wrote (trimmed, letter case ignored), in first-seen
// order; only as many as the summary names.
using GroupList = std::vector<std::string>;
inline constexpr std::size_t kGroupsKept = 5;

struct ConversionResult {
  RunOutcome outcome = RunOutcome::Completed;
  std::int64_t qsoLines = 0;  // QSO lines written
  std::int64_t outsidePeriod = 0;   // QSOs left out: outside the contest period
  std::int64_t otherContests = 0;   // QSOs left out: their CONTEST_ID is another
  GroupList sent;
  GroupList received;
  std::vector<Warning> warnings;      // of a completed run
  std::optional<RunFailure> failure;  // of every end but Completed and NoContestName
  // What the sent group text is after the run: "1" for a counter after a completed run, else the
  // text as given (a failed run gives back the serial number it started from).
  std::string nextSentGroupText;
};

// Called as the source is read: bytes read so far and the source's size (0 when unknown).
using Progress = std::function<void(std::uint64_t bytesRead, std::uint64_t totalBytes)>;

// The choice a check refuses, for a front end to lead the user to it.
// OutputName: the call gives the Cabrillo file a name that Windows keeps for a device.
// FirstSerial: the sent group text a counter starts from.
enum class RefusedChoice {
  Call, OutputName, ClaimedScore, SentGroupField, FirstSerial, ReceivedGroupField, Contest, SentParts, ReceivedParts,
  GridLocator, PeriodFrom, PeriodTo, SourceFile, OutputFile
};

struct Refusal {
  RefusedChoice choice;
  std::string message;
};

// Whether CheckOptions checks the files after the choices.
enum class OptionChecks {
  WithFiles,
  WithoutFiles,  // for a front end that hands the source over itself (the web page) and writes no file
};

// The first failed check of the options, with the choice at fault; none when all pass. The choices
// first (the call used and the file name it gives, claimed score, field names, contest, parts, a
// counter's first number, grid locator, contest period), then WithFiles the files (a source that
// exists and is a regular file, an output that is not the source itself nor reached through another
// user's link).
std::optional<Refusal> CheckOptions(const ConversionOptions& options, OptionChecks checks = OptionChecks::WithFiles);

// The Cabrillo file's path: options.OutputFile, or the source's folder, the lower-cased call
// with "/" and "\" turned into "_", and ".log".
std::string OutputPathFor(const ConversionOptions& options);

// The contest name that a typed answer gives "all other contests": trimmed and upper-cased;
// empty when the answer is blank.
std::string ContestNameFromAnswer(std::string_view answer);

// Converts `source` into `sink`, committing it only when the run completes. Front ends run
// CheckOptions and ask the contest's name first.
ConversionResult RunConversion(const ConversionOptions& options, ByteSource& source, CabrilloSink& sink,
                               const Progress& progress = {});

// RunConversion from options.SourceFile into OutputPathFor(options) through a FileSink.
ConversionResult ConvertFile(const ConversionOptions& options, const Progress& progress = {});

// RunConversion for a source whose bytes are handed over piece by piece, for a front end that
// cannot wait for them (a web page, whose file reads finish in their own time): each piece is
// converted as far as it goes before Push returns. The same run, the same result.
class PieceConversion {
 public:
  // A run of a source of `size` bytes (0 when unknown) into `sink`, which must outlive it.
  PieceConversion(const ConversionOptions& options, std::uint64_t size, CabrilloSink& sink,
                  const Progress& progress = {});
  ~PieceConversion();
  PieceConversion(const PieceConversion&) = delete;
  PieceConversion& operator=(const PieceConversion&) = delete;

  // Converts the next piece of the source, which need not outlive the call; false once the run
  // has ended (failed, or the source's text ended), when further pieces change nothing.
  bool Push(std::string_view piece);
  // The source has no more pieces: the run ends, and this is its result.
  ConversionResult Finish();
  // The next piece cannot be had: the run fails with `error` as a run whose source failed (the sink
  // discarded), and this is its result; a run already ended keeps its own.
  ConversionResult Fail(const FileError& error);

 private:
  struct Run;
  std::unique_ptr<Run> run_;
};

// The closing summary of a completed run: where the file is (`shownPath`), how many QSO lines and
// which groups went into it.
std::string SummaryText(const ConversionResult& result, std::string_view shownPath);

// SummaryText followed, when there are warnings, by "\nBefore you send this log, check:\n" and one
// "- " line for each.
std::string SummaryBoxText(const ConversionResult& result, std::string_view shownPath);

}  // namespace tarvelo
