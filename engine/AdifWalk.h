#pragma once
// The walk from tag to tag through ADIF text. A value is read thus, since real logs miscount
// lengths: (a) its declared length in bytes, when what follows up to the next "<" is only blanks
// and line ends (or the data's end); else (b) its declared length in UTF-8 characters, when that
// ends so; else (c) up to the first "<" inside it that opens a well-formed tag ("<NAME:digits",
// "<EOR>" or "<EOH>"), trailing blanks dropped; else (a), cut at the data's end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "AdifTags.h"
#include "ByteMarks.h"

namespace tarvelo {

// Where the next "<" stands (Next), and the next "<", ":" or ">" (NextStop); `end` when none does.
// By a search of the bytes, the plain way.
struct SearchedOpens {
  const char* data;
  std::size_t end;
  std::size_t Next(std::size_t at) const {
    if (at >= end) return end;
    const void* found = std::memchr(data + at, '<', end - at);
    return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : end;
  }
  std::size_t NextStop(std::size_t at) const {
    while (at < end && data[at] != '<' && data[at] != ':' && data[at] != '>') ++at;
    return at < end ? at : end;
  }
};

// The same, by the buffer's masks (ByteMarks.h).
struct MarkedOpens {
  MarkedOpens(const bytes::Marks& marks, std::size_t end)
      : opens(marks.opens), stops(marks.stops), end(end), words(bytes::MarkWords(end)) {}
  std::size_t Next(std::size_t at) const {
    const std::size_t found = bytes::NextMarked(opens, words, at);
    return found < end ? found : end;
  }
  std::size_t NextStop(std::size_t at) const {
    const std::size_t found = bytes::NextMarked(stops, words, at);
    return found < end ? found : end;
  }
  const std::uint64_t* opens;
  const std::uint64_t* stops;
  std::size_t end;
  std::size_t words;
};

// What the walk has of the text, and which tags end it.
struct WalkLimits {
  std::size_t end = 0;           // the data known so far: data[0, end)
  bool final = false;            // no data follows `end`
  std::size_t start = 0;         // where the record (or header piece) walked begins
  std::size_t longest = 0;       // a value reaching further than start + longest cannot be whole
  bool eorEnds = true;           // "<EOR>" ends the walk
  bool eohEnds = false;          // "<EOH>" ends the walk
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

inline bool AllBlank(const char* from, const char* to) {
  for (; from != to; ++from) {
    if (!IsBlank(*from)) return false;
  }
  return true;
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

// After a value ending at `valueEnd`: whether only blanks and line ends come before the next "<"
// (or the data's end), which `next` is set to; unknown when the data ends first and more may come.
template <typename Opens>
[[gnu::always_inline]] inline Clean EndsClean(const char* data, std::size_t valueEnd, std::size_t end, bool final,
                                              const Opens& opens, std::size_t& next) {
  next = opens.Next(valueEnd);
  if (!AllBlank(data + valueEnd, data + next)) return Clean::No;
  return next == end && !final ? Clean::Unknown : Clean::Yes;
}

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
  record.Add(name, {}, true);
  return WalkStop::DataEnd;
}

// Where a value that begins at `value` with `length` declared ends, by the rules above, and where
// the next tag may begin; false when the data known so far cannot tell.
template <typename Opens>
bool FindValueEnd(const char* data, std::size_t value, std::size_t length, const WalkLimits& limits,
                  const Opens& opens, std::size_t& valueEnd, std::size_t& next) {
  const std::size_t end = limits.end;
  const bool final = limits.final;
  const std::size_t declared = value + length;
  const bool fits = declared - limits.start <= limits.longest;
  if (fits && declared > end && !final) return false;
  // (a)
  if (fits && declared <= end) {
    const Clean clean = EndsClean(data, declared, end, final, opens, next);
    if (clean == Clean::Unknown) return false;
    if (clean == Clean::Yes) {
      valueEnd = declared;
      return true;
    }
  }
  // (b)
  if (fits) {
    const auto characters = Utf8End(data, value, length, end);
    if (!characters && !final) return false;
    if (characters && *characters != declared) {
      const Clean clean = EndsClean(data, *characters, end, final, opens, next);
      if (clean == Clean::Unknown) return false;
      if (clean == Clean::Yes) {
        valueEnd = *characters;
        return true;
      }
    }
  }
  // (c)
  const std::size_t inside = declared < end ? declared : end;
  for (std::size_t open = opens.Next(value); open < inside; open = opens.Next(open + 1)) {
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
  next = opens.Next(valueEnd);
  return true;
}

}  // namespace walk

// Walks the tags of data[limits.start, limits.end) from `at` into `record`, one field for every
// tag with a length, until the tag that ends the walk. On RecordEnd or HeaderEnd, `at` is just
// past that tag; on NeedMore, at the "<" of the tag that could not be finished.
template <typename Opens>
WalkStop WalkTags(const char* data, std::size_t& at, const WalkLimits& limits, const Opens& finder, RecordText& record) {
  using walk::IsBlank;
  // A copy, held in registers: adding a field stores to memory the compiler cannot tell apart.
  const Opens opens = finder;
  // Copies: the compiler cannot tell that adding a field leaves the limits as they were.
  const std::size_t end = limits.end;
  const bool final = limits.final;
  std::size_t tag = opens.Next(at);
  while (tag < end) {
    // The name runs up to ":" or ">"; another "<" first means this one opened no tag.
    const std::size_t i = opens.NextStop(tag + 1);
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
      tag = opens.Next(i + 1);
      continue;
    }
    if (data[i] == '>') {
      if (name.size() == 3 && ((limits.eorEnds && name == "EOR") || (limits.eohEnds && name == "EOH"))) {
        at = i + 1;
        return name[2] == 'R' ? WalkStop::RecordEnd : WalkStop::HeaderEnd;
      }
      tag = opens.Next(i + 1);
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
        j = opens.NextStop(j + 1);
        if (j == end) {
          at = tag;
          return final ? walk::Unfinished(name, record) : WalkStop::NeedMore;
        }
      }
      malformed = data[j] != '>';
    }
    if (malformed) {
      record.Add(name, {}, true);
      tag = opens.Next(tag + 1);
      continue;
    }
    const std::size_t value = j + 1;
    const std::size_t declared = value + static_cast<std::size_t>(length);
    // Nearly always the next tag follows the value at once or after one blank: (a) holds.
    std::size_t next = declared;
    std::size_t valueEnd = declared;
    if (declared + 1 < end && (data[declared] == '<' || (IsBlank(data[declared]) && data[++next] == '<'))) {
      record.Add(name, std::string_view(data + value, valueEnd - value), false);
      tag = next;
      continue;
    }
    if (!walk::FindValueEnd(data, value, static_cast<std::size_t>(length), limits, opens, valueEnd, next)) {
      at = tag;
      return WalkStop::NeedMore;
    }
    record.Add(name, std::string_view(data + value, valueEnd - value), false);
    tag = next;
  }
  at = end;
  return final ? WalkStop::DataEnd : WalkStop::NeedMore;
}

}  // namespace tarvelo
