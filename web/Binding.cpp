// The engine for the web page: a conversion with tarvelo-convert's options, the log read through a
// JavaScript function in pieces, the Cabrillo file handed to JavaScript in pieces, and the result as
// a plain object whose texts are the engine's bytes (Windows-1250), for the page to decode.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "tarvelo/Choices.h"
#include "tarvelo/Conversion.h"
#include "tarvelo/FileError.h"
#include "tarvelo/Layout.h"
#include "tarvelo/Streams.h"

namespace tarvelo::web {
namespace {

using emscripten::val;

// Bytes as a Uint8Array of their own (not a view of the module's memory, which may move).
val Bytes(std::string_view bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data())))
      .call<val>("slice");
}

// What a read of the log that gives no bytes (the file is no longer what was chosen) fails with.
FileError ChangedWhileRead(const std::string& name) {
  return FileError("Cannot read", name, std::make_error_code(std::errc::io_error),
                   "The ADIF file changed while it was read; convert it again.");
}

// The log, read by `read(offset, length)`, which returns a Uint8Array of at most `length` bytes.
class ScriptSource : public ByteSource {
 public:
  ScriptSource(val read, std::uint64_t size, std::string name) : read_(std::move(read)), size_(size), name_(std::move(name)) {}

  std::size_t Read(std::span<char> buffer) override {
    if (offset_ >= size_ || buffer.empty()) return 0;
    const val piece = read_(static_cast<double>(offset_), static_cast<double>(buffer.size()));
    const auto got = std::min<std::size_t>(piece["length"].as<std::size_t>(), buffer.size());
    if (got == 0) throw ChangedWhileRead(name_);
    val::module_property("HEAPU8").call<void>("set", piece.call<val>("subarray", 0, got),
                                              reinterpret_cast<std::uintptr_t>(buffer.data()));
    offset_ += got;
    return got;
  }
  std::uint64_t Size() const override { return size_; }
  const std::string& Name() const override { return name_; }

 private:
  val read_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
  std::string name_;
};

// The Cabrillo file, handed to `sink.write(bytes)`; `sink.commit()` or `sink.discard()` at the end.
class ScriptSink : public CabrilloSink {
 public:
  explicit ScriptSink(val sink) : sink_(std::move(sink)) {}
  void Write(std::string_view bytes) override { sink_.call<void>("write", Bytes(bytes)); }
  void Commit() override { sink_.call<void>("commit"); }
  void Discard() noexcept override { sink_.call<void>("discard"); }

 private:
  val sink_;
};

val Refused(const std::string& message) {
  val result = val::object();
  result.set("outcome", std::string("refused"));
  result.set("message", Bytes(message));
  return result;
}

const char* OutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Completed: return "completed";
    case RunOutcome::NoContestName: return "noContestName";
    case RunOutcome::NoHeaderEnd: return "noHeaderEnd";
    case RunOutcome::RecordError: return "recordError";
    case RunOutcome::FileFailure: return "fileFailure";
    case RunOutcome::OtherFailure: return "otherFailure";
  }
  return "otherFailure";
}

// The options of tarvelo-convert's arguments `args` (an array of UTF-8 strings, without a file),
// with the contest's name asked for; or the refusal's message.
struct Choices {
  ConversionOptions options;
  std::optional<std::string> refusal;
};

Choices ChoicesOf(val args, val layout) {
  std::vector<std::string> arguments = emscripten::vecFromJSArray<std::string>(args);
  Choices choices;
  cli::Command command;
  // The page reads a layout file itself: its text comes with the choices, named as --layout names it.
  const std::string layoutText = layout.isString() ? layout.as<std::string>() : std::string();
  const cli::LayoutReader readLayout = [&](const std::string& name) { return ParseLayout(layoutText, name); };
  try {
    command = cli::ParseCommandLine(arguments, readLayout);
  } catch (const cli::UsageError& error) {
    choices.refusal = error.what();
    return choices;
  }
  choices.options = command.options;
  if (auto refusal = CheckOptions(choices.options, OptionChecks::WithoutFiles)) {
    choices.refusal = std::move(refusal->message);
    return choices;
  }
  if (choices.options.Contest->asksName) choices.options.ContestName = ContestNameFromAnswer(command.contestAnswer);
  return choices;
}

// The page's view of a run's result: { outcome, message } for a failure; for a completed run
// { outcome, fileName, qsoLines, summary, warnings }; every text a Uint8Array of the engine's bytes.
val Answer(const ConversionResult& result, const ConversionOptions& options) {
  const std::string fileName = OutputPathFor(options);
  val answer = val::object();
  answer.set("outcome", std::string(OutcomeName(result.outcome)));
  answer.set("fileName", Bytes(fileName));
  if (result.outcome == RunOutcome::NoContestName) {
    answer.set("message", Bytes("No contest name given."));
    return answer;
  }
  if (result.outcome != RunOutcome::Completed) {
    answer.set("message", Bytes(result.failure ? result.failure->text : std::string("The conversion failed.")));
    return answer;
  }
  answer.set("qsoLines", static_cast<double>(result.qsoLines));
  answer.set("summary", Bytes(SummaryText(result, fileName)));
  val warnings = val::array();
  for (const Warning& warning : result.warnings) warnings.call<void>("push", Bytes(warning.text));
  answer.set("warnings", warnings);
  return answer;
}

// Converts the log of `size` bytes with tarvelo-convert's options `args`. `read(offset, length)`
// gives its bytes, `sink` takes the Cabrillo file, `progress(done, total)` hears of the reading.
val Convert(val args, val read, double size, val sink, val progress) {
  const Choices choices = ChoicesOf(args, val::undefined());
  if (choices.refusal) return Refused(*choices.refusal);
  ScriptSource source(read, static_cast<std::uint64_t>(size), "the ADIF file");
  ScriptSink output(sink);
  const ConversionResult result =
      RunConversion(choices.options, source, output, [&](std::uint64_t done, std::uint64_t total) {
        progress(static_cast<double>(done), static_cast<double>(total));
      });
  return Answer(result, choices.options);
}

// A run that is handed the log piece by piece as the browser reads it: `new Conversion(args, size,
// sink, progress)`, then push(bytes) for each piece in order, then finish() for the result (or
// fail() when a piece could not be read). Its pieces are converted while the next ones are read.
class PieceRun {
 public:
  PieceRun(val args, double size, val sink, val progress, val layout)
      : choices_(ChoicesOf(args, layout)), sink_(std::move(sink)), progress_(std::move(progress)) {
    if (choices_.refusal) return;
    conversion_.emplace(choices_.options, static_cast<std::uint64_t>(size), sink_,
                        [this](std::uint64_t done, std::uint64_t total) {
                          progress_(static_cast<double>(done), static_cast<double>(total));
                        });
  }

  // The refusal of the choices, before any piece: { outcome, message }; undefined when there is none.
  val refusal() const { return choices_.refusal ? Refused(*choices_.refusal) : val::undefined(); }

  // Converts the next piece (a Uint8Array); false once further pieces change nothing.
  bool push(val bytes) {
    if (!conversion_) return false;
    piece_.resize(bytes["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(piece_.size(), reinterpret_cast<std::uint8_t*>(piece_.data()))).call<void>("set", bytes);
    return conversion_->Push(piece_);
  }

  val finish() {
    if (!conversion_) return refusal();
    return Answer(conversion_->Finish(), choices_.options);
  }

  // A piece could not be read: the run fails as a file that changed while it was read.
  val fail() {
    if (!conversion_) return refusal();
    return Answer(conversion_->Fail(ChangedWhileRead("the ADIF file")), choices_.options);
  }

 private:
  Choices choices_;
  ScriptSink sink_;
  val progress_;
  std::optional<PieceConversion> conversion_;
  std::string piece_;  // the piece in the module's memory
};

// A contest as the page shows it: its name, what choosing it presets, and its line's parts.
val ContestObject(const ContestEntry& contest) {
  val entry = val::object();
  entry.set("name", Bytes(contest.name));
  entry.set("band", std::string(contest.band));
  entry.set("mode", std::string(contest.mode));
  const ContestLayout& layout = *contest.layout;
  const LayoutPart* sent = layout.ExchangePart(Side::Sent);
  const LayoutPart* received = layout.ExchangePart(Side::Received);
  entry.set("exchangeGroups", layout.UsesExchangeGroups());
  entry.set("secondField", received != nullptr && received->source.secondField);
  entry.set("sentField", sent != nullptr && !sent->source.fields.empty() ? sent->source.fields.front() : std::string());
  entry.set("receivedField",
            received != nullptr && !received->source.fields.empty() ? received->source.fields.front() : std::string());
  entry.set("asksName", contest.asksName);
  entry.set("layout", Bytes(layout.id));
  entry.set("transmitter", layout.transmitter);
  entry.set("gridLocator", layout.gridLocator);
  for (const Side side : {Side::Sent, Side::Received}) {
    val parts = val::array();
    for (const LayoutPart& part : layout.PartsOf(side)) {
      val made = val::object();
      made.set("label", part.label);
      made.set("name", Bytes(part.name));
      made.set("source", Bytes(TextOfSource(side, part.source)));
      parts.call<void>("push", made);
    }
    entry.set(side == Side::Sent ? "sentParts" : "receivedParts", parts);
  }
  return entry;
}

// The contests of a layout file the page has read (`text`, called `name`): { contests } as lists()
// gives them, or { message } when the file cannot be used.
val LayoutContests(std::string text, std::string name) {
  val answer = val::object();
  try {
    const std::shared_ptr<const LayoutFile> file = ParseLayout(text, name);
    val contests = val::array();
    for (const ContestEntry& contest : file->contests) contests.call<void>("push", ContestObject(contest));
    answer.set("contests", contests);
  } catch (const LayoutError& error) {
    answer.set("message", Bytes(error.what()));
  }
  return answer;
}

// The lists the page offers: contests (with what choosing one presets), categories and locations.
val Lists() {
  const auto strings = [](auto&& list) {
    val array = val::array();
    for (std::string_view entry : list) array.call<void>("push", std::string(entry));
    return array;
  };
  val contests = val::array();
  for (const ContestEntry* contest : Contests()) contests.call<void>("push", ContestObject(*contest));
  val lists = val::object();
  lists.set("contests", contests);
  lists.set("operator", strings(kOperatorCategories));
  lists.set("band", strings(kBandCategories));
  lists.set("mode", strings(kModeCategories));
  lists.set("distinctModes", DistinctModesLabel());
  lists.set("power", strings(kPowerCategories));
  lists.set("transmitter", strings(kTransmitterCategories));
  lists.set("station", strings(kStationCategories));
  lists.set("time", strings(kTimeCategories));
  lists.set("overlay", strings(kOverlayCategories));
  lists.set("assisted", strings(kAssistedCategories));
  lists.set("location", strings(kLocations));
  return lists;
}

}  // namespace
}  // namespace tarvelo::web

EMSCRIPTEN_BINDINGS(tarvelo) {
  emscripten::function("convert", &tarvelo::web::Convert);
  emscripten::class_<tarvelo::web::PieceRun>("Conversion")
      .constructor<emscripten::val, double, emscripten::val, emscripten::val, emscripten::val>()
      .function("refusal", &tarvelo::web::PieceRun::refusal)
      .function("push", &tarvelo::web::PieceRun::push)
      .function("finish", &tarvelo::web::PieceRun::finish)
      .function("fail", &tarvelo::web::PieceRun::fail);
  emscripten::function("lists", &tarvelo::web::Lists);
  emscripten::function("layoutContests", &tarvelo::web::LayoutContests);
}
