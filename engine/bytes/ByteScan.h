#pragma once
// The loops that look at every byte of a log, in wide steps: blocks of 32 or 16 bytes at once in
// the processor's vector registers (AVX2 where the processor has it, taken at run time; SSE2 on
// every x86-64, SIMD128 in WebAssembly; ByteBlocks.h). Each has a plain reference that goes one byte
// at a time, which it is tested (and fuzzed) against: its Plain twin, or the character functions of
// Text.h. The ADIF and Cabrillo code calls them by what they answer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bytes/ByteBlocks.h"
#include "bytes/WordBytes.h"

namespace tarvelo::bytes {

// Which of the twins a caller runs: the wide steps, or their plain reference.
enum class Steps { Wide, Plain };

// Bytes that must be readable after the text a wide step looks at; their values do not matter.
inline constexpr std::size_t kScanPadding = 32;

// How far the squeeze of a piece of text has come (SqueezeLines).
struct Squeeze {
  std::size_t in = 0;     // bytes of the piece looked at
  std::size_t out = 0;    // bytes kept: text[0, out), in capitals
  bool afterCr = false;   // the byte before `in` was a CR: an LF at `in` belongs to its line end
  bool endMark = false;   // byte 26 stands at `in`: the text ends there
};

// The byte that ends a text before its last byte (DOS's end of file).
inline constexpr char kEndMark = 26;

// Squeezes text[state.in, size): a..z become capitals, and every CR and LF is left out, the other
// bytes moving down to text[state.out, ...), up to the first kEndMark. For each line end (CR LF, CR
// alone or LF alone) notes ends[k] = state.out at that place: at most `room`, returning how many;
// when the room is used up before the text's end, it stops there, to be called again.
std::size_t SqueezeLines(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);
std::size_t SqueezeLinesPlain(char* text, std::size_t size, Squeeze& state, std::uint32_t* ends, std::size_t room);

// Whether text[0, size) holds a control byte (IsControlByte): MayHoldControlCharactersPlain
// (WordBytes.h) in wide steps.
bool AnyControlByte(const char* text, std::size_t size);

// Turns a..z of text[0, size) into capitals (UpperChar, Text.h), in wide steps.
void CapitalsInPlace(char* text, std::size_t size);


// Whether every byte of text[0, size) is printable ASCII (32 to 126), so that the text holds no
// control byte (AnyControlByte is false for it): for a QSO line, of nearly always printable ASCII alone.
inline bool AllPrintableAsciiPlain(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code < kFirstPrintable || code >= kDelete) return false;
  }
  return true;
}
// AllPrintableAsciiPlain for a text of 16 bytes or more.
[[gnu::always_inline]] inline bool AllPrintableAscii(const char* text, std::size_t size) {
  return AllPrintableInBlocks<Block16>(text, size);
}

static_assert(Block16::kSize == 16, "the steps below are of 16 bytes");

// Bit i set where text[i], of the 16 bytes from `text`, is "<", ":" or ">": where a tag's name or
// its length may end. All 16 must be readable.
inline std::uint32_t TagStops16Plain(const char* text) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (text[i] == '<' || text[i] == ':' || text[i] == '>') bits |= std::uint32_t{1} << i;
  }
  return bits;
}
inline std::uint32_t TagStops16(const char* text) { return TagStopBits(Block16::Load(text)); }

// Bit i set where text[i] == pattern[i], of the 16 bytes of each; for Equal16Aligned, `pattern`
// is 16-byte aligned (a tag pattern's opening).
inline std::uint32_t Equal16Plain(const char* text, const char* pattern) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (text[i] == pattern[i]) bits |= std::uint32_t{1} << i;
  }
  return bits;
}
inline std::uint32_t Equal16Aligned(const char* text, const char* pattern) {
  return Block16::Equal(Block16::Load(text), Block16::LoadAligned(pattern)).Bits();
}

// Bit i set where text[i], of the 16 bytes from `text`, is a digit. All 16 must be readable.
inline std::uint32_t DigitBits16Plain(const char* text) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (text[i] >= '0' && text[i] <= '9') bits |= std::uint32_t{1} << i;
  }
  return bits;
}
[[gnu::always_inline]] inline std::uint32_t DigitBits16(const char* text) { return DigitBits(Block16::Load(text)); }

// Whether every character of `call` is A-Z, 0-9 or "/".
inline bool AllCallCharactersPlain(std::string_view call) {
  for (const char c : call) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) return false;
  }
  return true;
}
// AllCallCharacters for a call of 1 to 16 characters followed by what makes 16 readable bytes from
// its start.
[[gnu::always_inline]] inline bool AllCallCharactersInRoom16(std::string_view call) {
  const std::uint32_t good = CallCharacterBits(Block16::Load(call.data()));
  const std::uint32_t wanted = (std::uint32_t{1} << call.size()) - 1;
  return (good & wanted) == wanted;
}
// AllCallCharactersPlain in one 16-byte step, for a call of 1 to 16 characters.
inline bool AllCallCharacters(std::string_view call) {
  // Copied into a block (in words that stay inside the call), zeros after it.
  alignas(Block16::kSize) char bytes[Block16::kSize] = {};
  CopyAtMost16(bytes, call.data(), call.size() < Block16::kSize ? call.size() : Block16::kSize);
  return AllCallCharactersInRoom16({bytes, call.size()});
}

// The runs of characters above code 32 in `text`, of at most 16 characters (CountWordsPlain).
inline std::size_t CountWords16Plain(std::string_view text) { return CountWordsPlain(text); }
// CountWords16 for a text followed by what makes 16 readable bytes from its start.
[[gnu::always_inline]] inline std::size_t CountWordsInRoom16(std::string_view text) {
  return WordsOfBits(AboveBlankBits(Block16::Load(text.data())), text.size());
}
// CountWords16Plain in one 16-byte step.
inline std::size_t CountWords16(std::string_view text) {
  // Copied into a block (in words that stay inside the text), zeros after it.
  alignas(Block16::kSize) char bytes[Block16::kSize] = {};
  CopyAtMost16(bytes, text.data(), text.size() < Block16::kSize ? text.size() : Block16::kSize);
  return CountWordsInRoom16({bytes, text.size()});
}
// CountWordsPlain, in one 16-byte step for a text of up to 16 characters.
[[gnu::always_inline]] inline std::size_t CountWords(std::string_view text) {
  return text.size() <= Block16::kSize ? CountWords16(text) : CountWordsPlain(text);
}

}  // namespace tarvelo::bytes
