#include "adif/AdifWalk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "adif/ValueIndex.h"
#include "bytes/Bits.h"

namespace tarvelo {

bool TagPatterns::Set(Pattern& pattern, const char* tag, std::size_t nameSize, std::size_t digits, std::uint8_t known) {
  if (&pattern == &patterns_[kPlaces]) return false;
  std::memcpy(pattern.opening, tag, sizeof pattern.opening);
  const std::size_t close = nameSize + kAroundName + digits;
  const bool closeInside = digits > 0 && close < sizeof pattern.opening;
  const std::uint32_t name = (std::uint32_t{1} << (nameSize + kAroundName)) - 1;
  pattern.needed = name | (closeInside ? std::uint32_t{1} << close : 0);
  pattern.whole = closeInside ? (std::uint32_t{2} << close) - 1 : Pattern::kNever;
  std::uint64_t length = 0;
  for (std::size_t i = 0; closeInside && i < digits; ++i) {
    length = length * 10 + static_cast<std::uint64_t>(tag[nameSize + kAroundName + i] - '0');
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

bool TagPatterns::FirstKnownMadeUsable() {
  const bool calm = !changed_;
  changed_ = false;
  if (!calm) return false;
  if (changedFrom_ < used_) FirstKnownFrom(changedFrom_);
  changedFrom_ = kPlaces;
  return true;
}

void TagPatterns::FirstKnownFrom(std::size_t place) {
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

namespace walk {

std::optional<std::size_t> Utf8EndPlain(const char* data, std::size_t from, std::size_t count, std::size_t end) {
  std::size_t at = from;
  for (std::size_t seen = 0; seen < count; ++seen) {
    if (at >= end) return std::nullopt;
    ++at;
    while (at < end && (static_cast<unsigned char>(data[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

bool LearnPattern(const char* tag, TagPatterns& patterns, TagPatterns::Pattern& pattern) {
  const std::uint32_t stops = bytes::TagStops16(tag + 1);
  if (stops == 0) return false;
  const std::size_t nameSize = bytes::LowestBit(stops);
  if (nameSize == 0 || nameSize > TagPatterns::kLongestName || tag[1 + nameSize] != ':') return false;
  std::size_t digits = 0;
  const char* const length = tag + nameSize + TagPatterns::kAroundName;
  const auto isDigit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0' <= 9; };
  while (digits < TagPatterns::kMostDigits && isDigit(length[digits])) ++digits;
  if (length[digits] != '>') digits = 0;
  return patterns.Set(pattern, tag, nameSize, digits, KnownIndexOf(std::string_view(tag + 1, nameSize)));
}

std::size_t WalkUsualTags(const char* data, std::size_t tag, std::size_t end, TagPatterns& patterns, RecordText& record,
                          bool& recordEnd) {
  return WalkUsualTagsInline(data, tag, end, patterns, record, recordEnd);
}

}  // namespace walk

namespace {

using walk::IsBlank;

// Where the next "<", ":" or ">" stands at or after `at`; `end` when none does.
std::size_t NextStopPlain(const char* data, std::size_t at, std::size_t end) {
  while (at < end && data[at] != '<' && data[at] != ':' && data[at] != '>') ++at;
  return at;
}

// NextStopPlain in 16-byte steps, for data readable 16 bytes past `end` (a reader's buffer).
std::size_t NextStop(const char* data, std::size_t at, std::size_t end) {
  for (; at < end; at += bytes::Block16::kSize) {
    if (const std::uint32_t stops = bytes::TagStops16(data + at); stops != 0) {
      return std::min(at + bytes::LowestBit(stops), end);
    }
  }
  return end;
}

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the "<" at `at` opens a well-formed tag: "<NAME:" and a digit, "<EOR>" or "<EOH>" (the
// text in capitals); none when the data ends before that is known.
std::optional<bool> OpensTag(const char* data, std::size_t at, const WalkLimits& limits) {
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

// EndsCleanPlain where `filled`, the first byte after the value that is no blank, is known: `end` when none is.
Clean CleanAt(const char* data, std::size_t filled, std::size_t end, bool final, std::size_t& next) {
  next = filled;
  if (filled == end) return final ? Clean::Yes : Clean::Unknown;
  return data[filled] == '<' ? Clean::Yes : Clean::No;
}

// After a value ending at `valueEnd`: whether only blanks and line ends come before the next "<"
// (or the data's end), which `next` is then set to; unknown when the data ends first and more may
// come. Byte by byte: the reference of ValueIndex::NextNonBlank.
Clean EndsCleanPlain(const char* data, std::size_t valueEnd, std::size_t end, bool final, std::size_t& next) {
  std::size_t filled = valueEnd;
  while (filled < end && IsBlank(data[filled])) ++filled;
  return CleanAt(data, filled, end, final, next);
}

// Values at least this long have their ends found through the walk's ValueIndex, when it has one:
// shorter ones cost a few bytes read, however many tags there are.
constexpr std::size_t kIndexedLength = 64;

// Whether the digits [from, to) make a number above 2147483647.
bool LengthTooLong(const char* from, const char* to) {
  std::uint64_t length = 0;
  for (; from != to; ++from) {
    length = length * 10 + static_cast<std::uint64_t>(*from - '0');
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return true;
  }
  return false;
}

// The data ended inside the tag of field `name`: a malformed tag, the last of the walk.
WalkStop Unfinished(std::string_view name, RecordText& record) {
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
bool FindValueEnd(const char* data, std::size_t value, std::size_t length, const WalkLimits& limits,
                         std::size_t& valueEnd, std::size_t& next) {
  const std::size_t end = limits.end;
  const bool final = limits.final;
  const std::size_t declared = value + length;
  const bool fits = declared - limits.start <= limits.longest;
  if (fits && declared > end && !final) return false;
  ValueIndex* const index = length >= kIndexedLength ? limits.index : nullptr;
  const auto endsClean = [&](std::size_t valueEnd) {
    return index != nullptr ? CleanAt(data, index->NextNonBlank(valueEnd, end), end, final, next)
                            : EndsCleanPlain(data, valueEnd, end, final, next);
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
    const auto characters =
        index != nullptr ? index->Utf8End(value, length, end) : walk::Utf8EndPlain(data, value, length, end);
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

}  // namespace

template <bytes::Steps kSteps>
WalkStop WalkTags(const char* data, std::size_t& at, const WalkLimits& limits, TagPatterns* patterns,
                  RecordText& record) {
  // Copies: the compiler cannot tell that adding a field leaves the limits as they were.
  const std::size_t end = limits.end;
  const bool final = limits.final;
  std::size_t tag = at < end && data[at] == '<' ? at : NextOpen(data, at, end);
  while (tag < end) {
    // Past the places that have patterns, the wide steps would take no tag.
    if (kSteps == bytes::Steps::Wide && record.Size() < TagPatterns::kPlaces) {
      bool recordEnd;
      tag = walk::WalkUsualTags(data, tag, end, *patterns, record, recordEnd);
      if (tag >= end) break;
      // What the general reading would make of it, at once.
      if (limits.eorEnds && (recordEnd || (end - tag >= kEndTagSize && walk::IsRecordEnd(data + tag)))) {
        at = tag + kEndTagSize;
        return WalkStop::RecordEnd;
      }
    }
    // The name runs up to ":" or ">"; another "<" first means this one opened no tag.
    const std::size_t i =
        kSteps == bytes::Steps::Wide ? NextStop(data, tag + 1, end) : NextStopPlain(data, tag + 1, end);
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
      return final ? Unfinished(name, record) : WalkStop::NeedMore;
    }
    // More digits may overflow: counted again with a guard, leading zeros and all.
    bool malformed = j == i + 1 || (j - i > TagPatterns::kMostDigits + 1 && LengthTooLong(data + i + 1, data + j));
    if (!malformed && data[j] != '>') {
      while (data[j] == ':') {
        j = NextStopPlain(data, j + 1, end);
        if (j == end) {
          at = tag;
          return final ? Unfinished(name, record) : WalkStop::NeedMore;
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
    if (const std::size_t next = OpenRightAfter(data, declared, end); next != 0) {
      record.Add(name, std::string_view(data + value, declared - value), known);
      tag = next;
      continue;
    }
    std::size_t valueEnd;
    std::size_t next;
    if (!FindValueEnd(data, value, static_cast<std::size_t>(length), limits, valueEnd, next)) {
      at = tag;
      return WalkStop::NeedMore;
    }
    record.Add(name, std::string_view(data + value, valueEnd - value), known);
    tag = next;
  }
  at = end;
  return final ? WalkStop::DataEnd : WalkStop::NeedMore;
}

template WalkStop WalkTags<bytes::Steps::Wide>(const char* data, std::size_t& at, const WalkLimits& limits,
                                               TagPatterns* patterns, RecordText& record);
template WalkStop WalkTags<bytes::Steps::Plain>(const char* data, std::size_t& at, const WalkLimits& limits,
                                                TagPatterns* patterns, RecordText& record);

}  // namespace tarvelo
