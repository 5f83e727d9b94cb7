#pragma once
// The steps of the walk from tag to tag (TagWalk.h) that its every record takes: the fast walk of
// the usual tags, told by the patterns of the record before, and what the reader needs of it. A
// fast step's plain reference is named for it with "Plain" (as in ByteScan.h); the general walk
// and the rest of its steps are in AdifWalk.cpp.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "adif/AdifTags.h"
#include "adif/TagWalk.h"
#include "bytes/ByteScan.h"
#include "bytes/WordBytes.h"

namespace tarvelo {

// Where the next "<" stands at or after `at` in data[0, end); `end` when none does.
inline std::size_t NextOpen(const char* data, std::size_t at, std::size_t end) {
  if (at >= end) return end;
  const void* found = std::memchr(data + at, '<', end - at);
  return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : end;
}

// The openings ("<NAME:") of a record's first tags, for a walk in wide steps to expect in the next
// record: records of one log nearly always have their fields in the same order, so a tag that
// repeats the one at its place in the record before is told, name and all, by one 16-byte compare;
// and many fields keep their length too ("<QSO_DATE:8>"), which the same compare then tells.
class TagPatterns {
 public:
  static constexpr std::size_t kPlaces = 64;  // the first fields of a record; the rest: the general walk
  static constexpr std::size_t kOpeningSize = bytes::Block16::kSize;  // the bytes one compare tells
  static constexpr std::size_t kAroundName = 2;                        // "<" before the name, ":" after it
  static constexpr std::size_t kLongestName = kOpeningSize - kAroundName;
  static constexpr std::size_t kMostDigits = 9;  // of a length the fast walk reads; more may overflow

  struct alignas(32) Pattern {
    // A bit past the opening's: a mask with it is never all matched.
    static constexpr std::uint32_t kNever = std::uint32_t{1} << kOpeningSize;
    char opening[kOpeningSize] = {};
    std::uint32_t needed = kNever;  // the bytes that must match; at first: none can
    std::uint32_t whole = kNever;   // the bytes of the tag up to its ">", when the opening holds them all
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

  // Of the few patterns after `pattern`, the first whose name the tag at `tag` has (kOpeningSize
  // bytes from it readable); none when none does. A record without a field that the records before
  // had has its next tags there, so that a log whose records leave out fields here and there makes
  // few patterns.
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
  // kLongestName) is followed by ":" and is the known field `known`; with `digits` (1 to
  // kMostDigits) digits of its length and ">" after them within the opening, those digits' places
  // and that ">" too, and the whole tag with its length. False for the pattern that is never made.
  bool Set(Pattern& pattern, const char* tag, std::size_t nameSize, std::size_t digits, std::uint8_t known);

  // Before a record's walk: whether its fields may be noted by firstKnown, made right again here
  // after patterns were made. Not in a log whose last record changed the patterns, as records that
  // differ keep doing: there it would be made again for nearly every record.
  bool FirstKnownUsable() {
    if (!changed_ && changedFrom_ == kPlaces) return true;  // nearly always: nothing to make again
    return FirstKnownMadeUsable();
  }

 private:
  // FirstKnownUsable after patterns changed.
  bool FirstKnownMadeUsable();
  // Sets firstKnown for the places from `place` on (those from used_ on have no known field).
  void FirstKnownFrom(std::size_t place);

  Pattern patterns_[kPlaces + 1];
  std::size_t used_ = 0;  // the places after the last one that has had a known field
  std::size_t changedFrom_ = kPlaces;  // the first place whose known field changed since firstKnown was made
  bool changed_ = false;               // a known field changed since FirstKnownUsable
};

namespace walk {

// Whether "<EOR>" stands at `tag`, in capitals.
inline bool IsRecordEnd(const char* tag) {
  return bytes::Load4(tag) == bytes::Key4("<EOR") && tag[kEndTagSize - 1] == '>';
}

// Where `count` UTF-8 characters from `from` end, byte by byte (the reference of
// ValueIndex::Utf8End); none when the data ends at `end` before.
std::optional<std::size_t> Utf8EndPlain(const char* data, std::size_t from, std::size_t count, std::size_t end);

// The data the fast walk needs from a tag's "<" on, more than the 26 bytes of a tag a step reads at
// most: each tag it takes, and the next one after a value it takes, lie that far inside the data.
inline constexpr std::size_t kUsualTagRoom = 33;

// Makes `pattern` the opening of the tag at `tag` when its name, of at most
// TagPatterns::kLongestName characters, ends in ":" (found in one step of TagPatterns::kOpeningSize
// bytes); false otherwise.
[[gnu::noinline]] bool LearnPattern(const char* tag, TagPatterns& patterns, TagPatterns::Pattern& pattern);

// How WalkUsualTagsFrom stopped.
enum class UsualStop { Other, Mismatch, RecordEnd };

// WalkUsualTags from `at` and `pattern` on, which it leaves at the tag it did not take.
// kFromStart: the record's fields so far are those of the patterns before `pattern`, each matched
// (and TagPatterns::FirstKnownUsable since the last was made), so that a field is noted as its
// known field by its pattern's firstKnown alone; such a walk makes no pattern, stopping with
// Mismatch at a tag that matches none. RecordEnd: at "<EOR>".
template <bool kFromStart>
[[gnu::always_inline]] inline UsualStop WalkUsualTagsFrom(const char*& at, const char* const lastValueEnd,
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
        if (IsRecordEnd(at)) return UsualStop::RecordEnd;
        if constexpr (kFromStart) return UsualStop::Mismatch;
        if (TagPatterns::Pattern* const ahead = patterns.Ahead(at, pattern)) {
          pattern = ahead;  // the same tag again, told by that pattern
          continue;
        }
        if (!LearnPattern(at, patterns, *pattern)) break;
      }
      const char* const digits = at + pattern->nameSize + TagPatterns::kAroundName;
      length = static_cast<unsigned>(static_cast<unsigned char>(digits[0])) - '0';
      if (length > 9) break;
      const char* close = digits + 1;
      if (pattern->digits == 1) {  // the ">" where the pattern has it, and the value as far from the name
        shape = AdifField::Resized(pattern->shape, length);
      } else {  // more than one digit, or an unknown number of them, up to ">"
        const char* const most = pattern->digits == 0 ? digits + TagPatterns::kMostDigits : digits + pattern->digits;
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
  return UsualStop::Other;
}

// Walks in wide steps the tags from `tag` on that are of the usual kind nearly every tag is:
// "<NAME:digits>" with kUsualTagRoom bytes of data from its "<", a name of at most
// TagPatterns::kLongestName characters, at most TagPatterns::kMostDigits digits, and a value that
// the next "<" follows at once or after one blank, kUsualTagRoom bytes before the data's end. The
// name is told by the pattern of the tag at the same place in the record before, or one or two
// places after it (else it is learnt, becoming that place's pattern). Adds their fields, and
// returns the first tag it did not take, for the general walk to go on from; `recordEnd` tells
// whether "<EOR>" stands there. The fast path of WalkTags<Steps::Wide>, whose reference is
// WalkTags<Steps::Plain>; inline where a record's walk begins (AdifReader::NextWalkedRecord).
[[gnu::always_inline]] inline std::size_t WalkUsualTagsInline(const char* data, std::size_t tag, std::size_t end,
                                                              TagPatterns& patterns, RecordText& record,
                                                              bool& recordEnd) {
  recordEnd = false;
  if (end - tag < kUsualTagRoom) return tag;
  // Room for a field at every place that has a pattern, so that adding one needs no check.
  record.Reserve(TagPatterns::kPlaces);
  RecordText::Cursor cursor = record.TakeCursor();
  TagPatterns::Pattern* pattern = patterns.For(record.Size());
  const char* const lastValueEnd = data + end - kUsualTagRoom;  // room for the next tag's steps after it
  const char* at = data + tag;
  UsualStop stop = UsualStop::Mismatch;
  if (record.Size() == 0 && patterns.FirstKnownUsable()) {
    stop = WalkUsualTagsFrom<true>(at, lastValueEnd, patterns, pattern, cursor);
  }
  if (stop == UsualStop::Mismatch) stop = WalkUsualTagsFrom<false>(at, lastValueEnd, patterns, pattern, cursor);
  recordEnd = stop == UsualStop::RecordEnd;
  record.GiveBack(cursor);
  return static_cast<std::size_t>(at - data);
}
// WalkUsualTagsInline as a function of its own, for the general walk to call between its steps.
std::size_t WalkUsualTags(const char* data, std::size_t tag, std::size_t end, TagPatterns& patterns, RecordText& record,
                          bool& recordEnd);

}  // namespace walk
}  // namespace tarvelo
