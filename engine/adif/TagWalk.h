#pragma once
// The walk from tag to tag through ADIF text, as a record and the reader call it: what the walk has
// of the text, how it stops, and the walk itself (AdifWalk.cpp; its steps: AdifWalk.h).

#include <cstddef>
#include <cstdint>

#include "bytes/ByteScan.h"

namespace tarvelo {

class RecordText;
class TagPatterns;
class ValueIndex;

// The size of each tag that ends a walk, "<EOR>" and "<EOH>".
inline constexpr std::size_t kEndTagSize = 5;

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

// Walks the tags of data[limits.start, limits.end) from `at` into `record`, one field for every
// tag with a length, until the tag that ends the walk. On RecordEnd or HeaderEnd, `at` is just
// past that tag; on NeedMore, at the "<" of the tag that could not be finished. In wide steps
// (Steps::Wide) it expects the tags of `patterns` and updates them; Steps::Plain is its reference,
// byte by byte, which gives the same fields and needs no patterns.
template <bytes::Steps kSteps>
WalkStop WalkTags(const char* data, std::size_t& at, const WalkLimits& limits, TagPatterns* patterns,
                  RecordText& record);

namespace walk {

// Blank, tab, CR or LF: a bit each in one word, so that the test is a shift instead of four compares.
inline bool IsBlank(char c) {
  constexpr std::uint64_t kBlanks = (std::uint64_t{1} << ' ') | (1u << '\t') | (1u << '\r') | (1u << '\n');
  const auto code = static_cast<unsigned char>(c);
  return code <= ' ' && ((kBlanks >> code) & 1) != 0;
}

}  // namespace walk
}  // namespace tarvelo
