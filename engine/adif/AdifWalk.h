#pragma once
// The walk from tag to tag through ADIF text. A value is read thus, since real logs miscount
// lengths: (a) its declared length in bytes, when what follows up to the next "<" is only blanks
// and line ends (or the data's end); else (b) its declared length in UTF-8 characters, when that
// ends so; else (c) up to the first "<" inside it that opens a well-formed tag ("<NAME:digits",
// "<EOR>" or "<EOH>"), trailing blanks dropped; else (a), cut at the data's end.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "adif/AdifTags.h"
#include "bytes/ByteScan.h"
#include "adif/ValueIndex.h"
#include "bytes/WordBytes.h"

namespace tarvelo {

// Where the next "<" stands at or after `at` in data[0, end); `end` when none does.
inline std::size_t NextOpen(const char* data, std::size_t at, std::size_t end) {
  if (at >= end) return end;
  const void* found = std::memchr(data + at, '<', end - at);
  return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : end;
}

// Where the next "<", ":" or ">" stands at or after `at`; `end` when none does.
inline std::size_t NextStop(const char* data, std::size_t at, std::size_t end) {
  while (at < end && data[at] != '<' && data[at] != ':' && data[at] != '>') ++at;
  return at;
}

// NextStop in 16-byte steps, for data readable 16 bytes past `end` (a reader's buffer).
inline std::size_t NextStopWide(const char* data, std::size_t at, std::size_t end) {
  for (; at < end; at += 16) {
    if (const std::uint32_t stops = bytes::TagStops16(data + at); stops != 0) {
      return std::min(at + static_cast<std::size_t>(std::countr_zero(stops)), end);
    }
  }
  return end;
}

// The openings ("<NAME:") of a record's first tags, for a walk in wide steps to expect in the next
// record: records of one log nearly always have their fields in the same order, so a tag that
// repeats the one at its place in the record before is told, name and all, by one 16-byte compare;
// and many fields keep their length too ("<QSO_DATE:8>"), which the same compare then tells.
class TagPatterns {
 public:
  static constexpr std::size_t kPlaces = 64;       // the first fields of a record; the rest: the general walk
  static constexpr std::size_t kLongestName = 14;  // "<", the name and ":" in 16 bytes

  struct alignas(32) Pattern {
    char opening[16] = {};
    std::uint32_t needed = std::uint32_t{1} << 16;  // the bytes that must match; at first: none can
    std::uint32_t whole = std::uint32_t{1} << 16;   // the bytes of the tag up to its ">", when all 16 hold them
    std::uint64_t shape = 0;  // the field of the whole tag: its AdifField::ShapeOf
    std::uint8_t nameSize = 0;
    std::uint8_t digits = 0;  // of the length, whose ">" the pattern holds; 0: the length is read up to ">"
    std::uint8_t valueAt = 0;  // where the value begins after a whole tag
    std::uint8_t known = kNotKnown;
    // Where the walk of a record from its first field notes this field as its known field: `known`
    // when no place before this one has that known field, else kNotKnown (a place nothing reads).
    std::uint8_t firstKnown = kNotKnown;
  };

  // The pattern for the field at `place` in a record; for a place of kPlaces or more, one that never
  // matches and is never made, after which the pattern of the next place is never asked for.
  Pattern* For(std::size_t place) { return &patterns_[place < kPlaces ? place : kPlaces]; }

  // Of the few patterns after `pattern`, the first whose name the tag at `tag` has (all 16 bytes
  // from it readable); none when none does. A record without a field that the records before had
  // has its next tags there, so that a log whose records leave out fields here and there makes few
  // patterns.
  Pattern* Ahead(const char* tag, Pattern* pattern) {
    constexpr std::size_t kLookAhead = 2;
    Pattern* const last = &patterns_[kPlaces - 1];
    for (std::size_t step = 1; step <= kLookAhead && pattern + step <= last; ++step) {
      Pattern* const ahead = pattern + step;
      if ((~bytes::Equal16Aligned(tag, ahead->opening) & ahead->needed) == 0) return ahead;
    }
    return nullptr;
  }

  // Makes `pattern` the opening of the tag at `tag`, whose name of `nameSize` characters (at most
  // kLongestName) is followed by ":" and is the known field `known`; with `digits` (1 to 9) digits
  // of its length and ">" after them within 16 bytes, those digits' places and that ">" too, and
  // the whole tag with its length. False for the pattern that is never made.
  bool Set(Pattern& pattern, const char* tag, std::size_t nameSize, std::size_t digits, std::uint8_t known) {
    if (&pattern == &patterns_[kPlaces]) return false;
    std::memcpy(pattern.opening, tag, sizeof pattern.opening);
    const std::size_t close = nameSize + 2 + digits;
    const bool closeInside = digits > 0 && close < sizeof pattern.opening;
    const std::uint32_t name = (std::uint32_t{1} << (nameSize + 2)) - 1;
    pattern.needed = name | (closeInside ? std::uint32_t{1} << close : 0);
    pattern.whole = closeInside ? (std::uint32_t{2} << close) - 1 : std::uint32_t{1} << 16;
    std::uint64_t length = 0;
    for (std::size_t i = 0; closeInside && i < digits; ++i) {
      length = length * 10 + static_cast<std::uint64_t>(tag[nameSize + 2 + i] - '0');
    }
    pattern.shape = AdifField::ShapeOf(length, nameSize, close);
    pattern.nameSize = static_cast<std::uint8_t>(nameSize);
    pattern.digits = static_cast<std::uint8_t>(closeInside ? digits : 0);
    pattern.valueAt = static_cast<std::uint8_t>(close + 1);
    if (pattern.known != known) {
      pattern.known = known;
      const auto place = static_cast<std::size_t>(&pattern - patterns_);
      if (place >= used_) used_ = place + 1;
      if (place < changedFrom_) changedFrom_ = place;
      changed_ = true;
    }
    return true;
  }

  // Before a record's walk: whether its fields may be noted by firstKnown, made right again here
  // after patterns were made. Not in a log whose last record changed the patterns, as records that
  // differ keep doing: there it would be made again for nearly every record.
  bool FirstKnownUsable() {
    if (!changed_ && changedFrom_ == kPlaces) return true;  // nearly always: nothing to make again
    const bool calm = !changed_;
    changed_ = false;
    if (!calm) return false;
    if (changedFrom_ < used_) FirstKnownFrom(changedFrom_);
    changedFrom_ = kPlaces;
    return true;
  }

 private:
  // Sets firstKnown for the places from `place` on (those from used_ on have no known field).
  void FirstKnownFrom(std::size_t place) {
    static_assert(kNotKnown < 32, "a bit of `seen` for each known field and for none");
    std::uint32_t seen = 0;  // a bit for each known field at a place before
    for (std::size_t before = 0; before < place; ++before) seen |= std::uint32_t{1} << patterns_[before].known;
    for (; place < used_; ++place) {
      Pattern& pattern = patterns_[place];
      const std::uint32_t bit = std::uint32_t{1} << pattern.known;
      pattern.firstKnown = pattern.known == kNotKnown || (seen & bit) != 0 ? kNotKnown : pattern.known;
      seen |= bit;
    }
  }

  Pattern patterns_[kPlaces + 1];
  std::size_t used_ = 0;  // the places after the last one that has had a known field
  std::size_t changedFrom_ = kPlaces;  // the first place whose known field changed since firstKnown was made
  bool changed_ = false;               // a known field changed since FirstKnownUsable
};

// What the walk has of the text, and which tags end it.
struct WalkLimits {
  std::size_t end = 0;           // the data known so far: data[0, end)
  bool final = false;            // no data follows `end`
  std::size_t start = 0;         // where the record (or header piece) walked begins
  std::size_t longest = 0;       // a value reaching further than start + longest cannot be whole
  bool eorEnds = true;           // "<EOR>" ends the walk
  bool eohEnds = false;          // "<EOH>" ends the walk
  // Counts of the data's bytes, for the ends of values of walk::kIndexedLength or more to be found
  // in a few steps (the wide walk's); none: read byte by byte.
  ValueIndex* index = nullptr;
};

enum class WalkStop {
  RecordEnd,  // at "<EOR>"
  HeaderEnd,  // at "<EOH>"
  DataEnd,    // the data ended (final) before either
  NeedMore,   // the data known so far cannot tell: read more and walk again
};

namespace walk {

// Blank, tab, CR or LF: a bit each in one word, so that the test is a shift instead of four compares.
inline bool IsBlank(char c) {
  constexpr std::uint64_t kBlanks = (std::uint64_t{1} << ' ') | (1u << '\t') | (1u << '\r') | (1u << '\n');
  const auto code = static_cast<unsigned char>(c);
  return code <= ' ' && ((kBlanks >> code) & 1) != 0;
}

inline bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the "<" at `at` opens a well-formed tag: "<NAME:" and a digit, "<EOR>" or "<EOH>" (the
// text in capitals); none when the data ends before that is known.
inline std::optional<bool> OpensTag(const char* data, std::size_t at, const WalkLimits& limits) {
  const std::optional<bool> unknown = limits.final ? std::optional<bool>(false) : std::nullopt;
  std::size_t i = at + 1;
  while (i < limits.end && IsNameCharacter(data[i])) ++i;
  if (i == limits.end) return unknown;
  const std::string_view name(data + at + 1, i - at - 1);
  if (data[i] == '>') return name == "EOR" || name == "EOH";
  if (data[i] != ':' || name.empty()) return false;
  if (i + 1 == limits.end) return unknown;
  return data[i + 1] >= '0' && data[i + 1] <= '9';
}

enum class Clean { Yes, No, Unknown };

// EndsClean where `filled`, the first byte after the value that is no blank, is known: `end` when none is.
inline Clean CleanAt(const char* data, std::size_t filled, std::size_t end, bool final, std::size_t& next) {
  next = filled;
  if (filled == end) return final ? Clean::Yes : Clean::Unknown;
  return data[filled] == '<' ? Clean::Yes : Clean::No;
}

// After a value ending at `valueEnd`: whether only blanks and line ends come before the next "<"
// (or the data's end), which `next` is then set to; unknown when the data ends first and more may come.
inline Clean EndsClean(const char* data, std::size_t valueEnd, std::size_t end, bool final, std::size_t& next) {
  std::size_t filled = valueEnd;
  while (filled < end && IsBlank(data[filled])) ++filled;
  return CleanAt(data, filled, end, final, next);
}

// Values at least this long have their ends found through the walk's ValueIndex, when it has one:
// shorter ones cost a few bytes read, however many tags there are.
inline constexpr std::size_t kIndexedLength = 64;

// Where `count` UTF-8 characters from `from` end; none when the data ends at `end` before.
inline std::optional<std::size_t> Utf8End(const char* data, std::size_t from, std::size_t count, std::size_t end) {
  std::size_t at = from;
  for (std::size_t seen = 0; seen < count; ++seen) {
    if (at >= end) return std::nullopt;
    ++at;
    while (at < end && (static_cast<unsigned char>(data[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// Whether the digits [from, to) make a number above 2147483647.
inline bool LengthTooLong(const char* from, const char* to) {
  std::uint64_t length = 0;
  for (; from != to; ++from) {
    length = length * 10 + static_cast<std::uint64_t>(*from - '0');
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return true;
  }
  return false;
}

// The data ended inside the tag of field `name`: a malformed tag, the last of the walk.
inline WalkStop Unfinished(std::string_view name, RecordText& record) {
  record.AddMalformed(name);
  return WalkStop::DataEnd;
}

// Where the next tag opens when it follows the value that ends at `declared` at once or after one
// blank, so that (a) holds, as it nearly always does; 0 otherwise.
[[gnu::always_inline]] inline std::size_t OpenRightAfter(const char* data, std::size_t declared, std::size_t end) {
  if (declared + 1 >= end) return 0;
  if (data[declared] == '<') return declared;
  if (data[declared + 1] == '<' && IsBlank(data[declared])) return declared + 1;
  return 0;
}

// Where a value that begins at `value` with `length` declared ends, by the rules above, and where
// the next tag may begin; false when the data known so far cannot tell.
inline bool FindValueEnd(const char* data, std::size_t value, std::size_t length, const WalkLimits& limits,
                         std::size_t& valueEnd, std::size_t& next) {
  const std::size_t end = limits.end;
  const bool final = limits.final;
  const std::size_t declared = value + length;
  const bool fits = declared - limits.start <= limits.longest;
  if (fits && declared > end && !final) return false;
  ValueIndex* const index = length >= kIndexedLength ? limits.index : nullptr;
  const auto endsClean = [&](std::size_t valueEnd) {
    return index != nullptr ? CleanAt(data, index->NextNonBlank(valueEnd, end), end, final, next)
                            : EndsClean(data, valueEnd, end, final, next);
  };
  // (a)
  if (fits && declared <= end) {
    const Clean clean = endsClean(declared);
    if (clean == Clean::Unknown) return false;
    if (clean == Clean::Yes) {
      valueEnd = declared;
      return true;
    }
  }
  // (b)
  if (fits) {
    const auto characters = index != nullptr ? index->Utf8End(value, length, end) : Utf8End(data, value, length, end);
    if (!characters && !final) return false;
    if (characters && *characters != declared) {
      const Clean clean = endsClean(*characters);
      if (clean == Clean::Unknown) return false;
      if (clean == Clean::Yes) {
        valueEnd = *characters;
        return true;
      }
    }
  }
  // (c)
  const std::size_t inside = declared < end ? declared : end;
  for (std::size_t open = NextOpen(data, value, end); open < inside; open = NextOpen(data, open + 1, end)) {
    const auto opensTag = OpensTag(data, open, limits);
    if (!opensTag) return false;
    if (*opensTag) {
      valueEnd = open;
      while (valueEnd > value && IsBlank(data[valueEnd - 1])) --valueEnd;
      next = open;
      return true;
    }
  }
  if (!fits && !final) return false;
  // (a), cut at the data's end
  valueEnd = inside;
  next = NextOpen(data, valueEnd, end);
  return true;
}

// Whether "<EOR>" stands at `tag`, in capitals.
inline bool IsRecordEnd(const char* tag) {
  return bytes::Load4(tag) == bytes::Key4("<EOR") && tag[4] == '>';
}

// Makes `pattern` the opening of the tag at `tag` when its name, of at most
// TagPatterns::kLongestName characters, ends in ":" (found in one 16-byte step); false otherwise.
[[gnu::noinline]] inline bool LearnPattern(const char* tag, TagPatterns& patterns, TagPatterns::Pattern& pattern) {
  const std::uint32_t stops = bytes::TagStops16(tag + 1);
  if (stops == 0) return false;
  const auto nameSize = static_cast<std::size_t>(std::countr_zero(stops));
  if (nameSize == 0 || nameSize > TagPatterns::kLongestName || tag[1 + nameSize] != ':') return false;
  std::size_t digits = 0;
  while (digits < 9 && static_cast<unsigned>(static_cast<unsigned char>(tag[nameSize + 2 + digits])) - '0' <= 9) {
    ++digits;
  }
  if (tag[nameSize + 2 + digits] != '>') digits = 0;
  return patterns.Set(pattern, tag, nameSize, digits, KnownIndexOf(std::string_view(tag + 1, nameSize)));
}

// How WalkPlainTagsWith stopped.
enum class PlainStop { Other, Mismatch, RecordEnd };

// WalkPlainTags from `at` and `pattern` on, which it leaves at the tag it did not take.
// kFromStart: the record's fields so far are those of the patterns before `pattern`, each matched
// (and TagPatterns::FirstKnownUsable since the last was made), so that a field is noted as its
// known field by its pattern's firstKnown alone; such a walk makes no pattern, stopping with
// Mismatch at a tag that matches none. RecordEnd: at "<EOR>".
template <bool kFromStart>
[[gnu::always_inline]] inline PlainStop WalkPlainTagsWith(const char*& at, const char* const lastValueEnd,
                                                          TagPatterns& patterns, TagPatterns::Pattern*& pattern,
                                                          RecordText::Cursor& cursor) {
  for (;;) {
    // The bytes that differ, so that each test of the masks leaves them as they are.
    const std::uint32_t differ = ~bytes::Equal16Aligned(at, pattern->opening);
    const char* value;
    std::uint64_t length;
    std::uint64_t shape;  // of the field
    if ((differ & pattern->whole) == 0) {  // name, length and ">" as in the record before
      value = at + pattern->valueAt;
      shape = pattern->shape;
      length = static_cast<std::uint32_t>(shape);
    } else {
      if ((differ & pattern->needed) != 0) {
        if (IsRecordEnd(at)) return PlainStop::RecordEnd;
        if constexpr (kFromStart) return PlainStop::Mismatch;
        if (TagPatterns::Pattern* const ahead = patterns.Ahead(at, pattern)) {
          pattern = ahead;  // the same tag again, told by that pattern
          continue;
        }
        if (!LearnPattern(at, patterns, *pattern)) break;
      }
      const char* const digits = at + pattern->nameSize + 2;
      length = static_cast<unsigned>(static_cast<unsigned char>(digits[0])) - '0';
      if (length > 9) break;
      const char* close = digits + 1;
      if (pattern->digits == 1) {  // the ">" where the pattern has it, and the value as far from the name
        shape = AdifField::Resized(pattern->shape, length);
      } else {  // more than one digit, or an unknown number of them, up to ">"
        const char* const most = pattern->digits == 0 ? digits + 9 : digits + pattern->digits;
        for (; close != most; ++close) {
          const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*close)) - '0';
          if (digit > 9) break;
          length = length * 10 + digit;
        }
        if (*close != '>') break;
        shape = AdifField::ShapeOf(length, pattern->nameSize, static_cast<std::uint64_t>(close - at));
      }
      value = close + 1;
    }
    const char* const declared = value + length;
    if (declared > lastValueEnd) break;
    // Mostly " <", else "<", else another blank before "<".
    const char* next = declared + 1;
    if (bytes::Load2(declared) != bytes::Key2(" <")) {
      if (*declared == '<') {
        next = declared;
      } else if (declared[1] != '<' || !IsBlank(*declared)) {
        break;
      }
    }
    if constexpr (kFromStart) {
      cursor.AddFirstInRoom(value, shape, pattern->firstKnown);
    } else {
      cursor.AddInRoom(value, shape, pattern->known);
    }
    at = next;
    ++pattern;
  }
  return PlainStop::Other;
}

// Walks in wide steps the tags from `tag` on that are of the plain kind nearly every tag is:
// "<NAME:digits>" with 32 bytes of data from its "<", a name of at most TagPatterns::kLongestName
// characters, at most nine digits, and a value that the next "<" follows at once or after one
// blank, 32 bytes before the data's end. The name is told by the pattern of the tag at the same
// place in the record before, or one or two places after it (else it is learnt, becoming that
// place's pattern). Adds their fields, and returns the first tag it did not take, for the general
// walk to go on from; `recordEnd` tells whether "<EOR>" stands there. Inline where a record's walk
// begins (AdifReader::NextRecord).
[[gnu::always_inline]] inline std::size_t WalkPlainTagsInline(const char* data, std::size_t tag, std::size_t end,
                                                              TagPatterns& patterns, RecordText& record,
                                                              bool& recordEnd) {
  recordEnd = false;
  if (end - tag < 33) return tag;
  // Room for a field at every place that has a pattern, so that adding one needs no check.
  record.Reserve(TagPatterns::kPlaces);
  RecordText::Cursor cursor = record.TakeCursor();
  TagPatterns::Pattern* pattern = patterns.For(record.Size());
  const char* const lastValueEnd = data + end - 33;  // room for the next tag's steps after it
  const char* at = data + tag;
  PlainStop stop = PlainStop::Mismatch;
  if (record.Size() == 0 && patterns.FirstKnownUsable()) {
    stop = WalkPlainTagsWith<true>(at, lastValueEnd, patterns, pattern, cursor);
  }
  if (stop == PlainStop::Mismatch) stop = WalkPlainTagsWith<false>(at, lastValueEnd, patterns, pattern, cursor);
  recordEnd = stop == PlainStop::RecordEnd;
  record.GiveBack(cursor);
  return static_cast<std::size_t>(at - data);
}
// WalkPlainTagsInline as a function of its own, for the general walk to call between its steps.
[[gnu::noinline]] inline std::size_t WalkPlainTags(const char* data, std::size_t tag, std::size_t end,
                                                   TagPatterns& patterns, RecordText& record, bool& recordEnd) {
  return WalkPlainTagsInline(data, tag, end, patterns, record, recordEnd);
}

}  // namespace walk

// Walks the tags of data[limits.start, limits.end) from `at` into `record`, one field for every
// tag with a length, until the tag that ends the walk. On RecordEnd or HeaderEnd, `at` is just
// past that tag; on NeedMore, at the "<" of the tag that could not be finished. In wide steps
// (Steps::Wide) it expects the tags of `patterns` and updates them; both kinds of steps give the
// same fields, and the plain ones need no patterns.
template <bytes::Steps kSteps>
WalkStop WalkTags(const char* data, std::size_t& at, const WalkLimits& limits, TagPatterns* patterns,
                  RecordText& record) {
  using walk::IsBlank;
  // Copies: the compiler cannot tell that adding a field leaves the limits as they were.
  const std::size_t end = limits.end;
  const bool final = limits.final;
  std::size_t tag = at < end && data[at] == '<' ? at : NextOpen(data, at, end);
  while (tag < end) {
    // Past the places that have patterns, the wide steps would take no tag.
    if (kSteps == bytes::Steps::Wide && record.Size() < TagPatterns::kPlaces) {
      bool recordEnd;
      tag = walk::WalkPlainTags(data, tag, end, *patterns, record, recordEnd);
      if (tag >= end) break;
      // What the general reading would make of it, at once.
      if (limits.eorEnds && (recordEnd || (end - tag >= 5 && walk::IsRecordEnd(data + tag)))) {
        at = tag + 5;
        return WalkStop::RecordEnd;
      }
    }
    // The name runs up to ":" or ">"; another "<" first means this one opened no tag.
    const std::size_t i = kSteps == bytes::Steps::Wide ? NextStopWide(data, tag + 1, end) : NextStop(data, tag + 1, end);
    if (i == end) {
      at = tag;
      return final ? WalkStop::DataEnd : WalkStop::NeedMore;
    }
    const std::string_view name(data + tag + 1, i - tag - 1);
    if (data[i] == '<') {
      tag = i;
      continue;
    }
    if (name.empty()) {
      tag = NextOpen(data, i + 1, end);
      continue;
    }
    if (data[i] == '>') {
      if (name.size() == 3 && ((limits.eorEnds && name == "EOR") || (limits.eohEnds && name == "EOH"))) {
        at = i + 1;
        return name[2] == 'R' ? WalkStop::RecordEnd : WalkStop::HeaderEnd;
      }
      tag = NextOpen(data, i + 1, end);
      continue;
    }
    // The length, then an optional ":" and type indicator, then ">".
    std::size_t j = i + 1;
    std::uint64_t length = 0;
    for (; j < end && static_cast<unsigned char>(data[j] - '0') < 10; ++j) {
      length = length * 10 + static_cast<std::uint64_t>(data[j] - '0');
    }
    if (j == end) {
      at = tag;
      return final ? walk::Unfinished(name, record) : WalkStop::NeedMore;
    }
    // More than nine digits may overflow: counted again with a guard, leading zeros and all.
    bool malformed = j == i + 1 || (j - i > 10 && walk::LengthTooLong(data + i + 1, data + j));
    if (!malformed && data[j] != '>') {
      while (data[j] == ':') {
        j = NextStop(data, j + 1, end);
        if (j == end) {
          at = tag;
          return final ? walk::Unfinished(name, record) : WalkStop::NeedMore;
        }
      }
      malformed = data[j] != '>';
    }
    if (malformed) {
      record.AddMalformed(name);
      tag = NextOpen(data, tag + 1, end);
      continue;
    }
    const std::size_t value = j + 1;
    const std::uint8_t known = KnownIndexOf(name);
    const std::size_t declared = value + static_cast<std::size_t>(length);
    if (const std::size_t next = walk::OpenRightAfter(data, declared, end); next != 0) {
      record.Add(name, std::string_view(data + value, declared - value), known);
      tag = next;
      continue;
    }
    std::size_t valueEnd;
    std::size_t next;
    if (!walk::FindValueEnd(data, value, static_cast<std::size_t>(length), limits, valueEnd, next)) {
      at = tag;
      return WalkStop::NeedMore;
    }
    record.Add(name, std::string_view(data + value, valueEnd - value), known);
    tag = next;
  }
  at = end;
  return final ? WalkStop::DataEnd : WalkStop::NeedMore;
}

}  // namespace tarvelo
