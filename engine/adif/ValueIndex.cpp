/*
 * Finds the end of a given number of UTF-8 characters, or the next non-blank byte, from running
 * counts over 64-byte blocks, so that repeated questions about one text need not read it again.
 * Both searches anchor an origin, scan to a block edge, let the counts name the block that holds
 * the answer, and scan that block alone. The counts are made on demand and kept between calls, so
 * Reset or Moved must be called whenever the text lies elsewhere.
 */
#include "adif/ValueIndex.h"

#include <algorithm>

#include "adif/TagWalk.h"
#include "bytes/WordBytes.h"

namespace tarvelo {
namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Of the word from `at`: the high bit of each that continues a character (10xxxxxx).
std::uint64_t Continuations8(const char* at) {
  const std::uint64_t word = bytes::Load8(at);
  // The shift puts each byte's bit 6 under its bit 7, so a high bit stays only for 10xxxxxx: 0xA9
  // is marked, 0xC3 is not. What crosses over from the neighbouring byte lands in bit 0, which the
  // mask drops.
  return word & ~(word << 1) & bytes::kHighBits;
}

// Where the `need`-th byte from `at` on that begins a character stands, before `end`; else `end`,
// with `need` lessened by those passed. Reads a word at a time where it can.
std::size_t FindStart(const char* data, std::size_t at, std::size_t end, std::size_t& need) {
  for (; at < end && at % bytes::kWordSize != 0; ++at) {
    if (StartsCharacter(data[at]) && --need == 0) return at;
  }
  for (; at + bytes::kWordSize <= end; at += bytes::kWordSize) {
    const std::size_t starts = bytes::kWordSize - bytes::CountHighBits(Continuations8(data + at));
    // The byte sought is in this word; `need` is left untouched for the byte loop below to count
    // down to it.
    if (starts >= need) break;
    need -= starts;
  }
  for (; at < end; ++at) {
    if (StartsCharacter(data[at]) && --need == 0) return at;
  }
  return end;
}

}  // namespace

void ValueIndex::Reset(const char* data) {
  data_ = data;
  before_.clear();
}

void ValueIndex::Moved(const char* data, std::size_t by) {
  data_ = data;
  // Once the origin's own byte is gone, counts taken from it fit no place in the new text.
  // Otherwise they hold as they are, being relative to the origin.
  if (before_.empty() || origin_ < by) {
    before_.clear();
  } else {
    origin_ -= by;
  }
}

void ValueIndex::Anchor(std::size_t at) {
  if (!before_.empty() && at >= origin_) return;
  origin_ = at;
  // Block 0 has nothing before it, and this zero entry gives Before a last element to add to.
  before_.assign(1, Counts{});
}

ValueIndex::Counts ValueIndex::Before(std::size_t block) {
  while (before_.size() <= block) {
    Counts counts = before_.back();
    const char* const text = data_ + StartOf(before_.size() - 1);
    std::uint32_t continuations = 0, blanks = 0;
    for (std::size_t i = 0; i < kBlock; i += bytes::kWordSize) {
      continuations += bytes::CountHighBits(Continuations8(text + i));
      const std::uint64_t word = bytes::Load8(text + i);
      blanks += bytes::CountHighBits(bytes::BytesEqual(word, ' ') | bytes::BytesEqual(word, '\t') |
                                     bytes::BytesEqual(word, '\r') | bytes::BytesEqual(word, '\n'));
    }
    counts.starts += static_cast<std::uint32_t>(kBlock) - continuations;
    counts.filled += static_cast<std::uint32_t>(kBlock) - blanks;
    before_.push_back(counts);
  }
  return before_[block];
}

std::uint32_t ValueIndex::StartsBefore(std::size_t at) {
  const std::size_t block = (at - origin_) / kBlock;
  std::uint32_t starts = Before(block).starts;
  std::size_t i = StartOf(block);
  // At 150 bytes past the origin, block 2 covers 128, two words reach 144, and the loop below
  // takes the last 6.
  for (; i + bytes::kWordSize <= at; i += bytes::kWordSize) {
    starts += static_cast<std::uint32_t>(bytes::kWordSize) - bytes::CountHighBits(Continuations8(data_ + i));
  }
  for (; i < at; ++i) starts += StartsCharacter(data_[i]) ? 1 : 0;
  return starts;
}

std::optional<std::size_t> ValueIndex::FirstBlockPast(std::size_t from, std::uint32_t target,
                                                      std::uint32_t Counts::*field, std::size_t end) {
  const std::size_t last = (end - origin_) / kBlock;
  const std::size_t known = std::min(before_.size() - 1, last);
  // The counts never fall from block to block, which is what allows halving.
  if (known > from && before_[known].*field > target) {
    std::size_t low = from + 1, high = known;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (before_[middle].*field > target) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }
  for (std::size_t block = std::max(known, from) + 1; block <= last; ++block) {
    if (Before(block).*field > target) return block;
  }
  return std::nullopt;
}

std::size_t ValueIndex::NextNonBlank(std::size_t from, std::size_t end) {
  std::size_t at = from;
  // A short run of blanks ends here, without any counts being made.
  for (const std::size_t near = std::min(end, from + kBlock); at < near; ++at) {
    if (!walk::IsBlank(data_[at])) return at;
  }
  if (at >= end) return end;
  Anchor(from);
  const std::size_t block = (at - origin_ + kBlock - 1) / kBlock;  // the first that begins at or after `at`
  for (const std::size_t edge = std::min(end, StartOf(block)); at < edge; ++at) {
    if (!walk::IsBlank(data_[at])) return at;
  }
  if (at >= end) return end;
  if (const auto past = FirstBlockPast(block, Before(block).filled, &Counts::filled, end)) {
    // The count first rose across the block before `past`, so a non-blank stands in it and the
    // loop needs no bound.
    for (at = StartOf(*past - 1); walk::IsBlank(data_[at]); ++at) {
    }
    return at;
  }
  for (at = StartOf((end - origin_) / kBlock); at < end; ++at) {
    if (!walk::IsBlank(data_[at])) return at;
  }
  return end;
}

std::optional<std::size_t> ValueIndex::Utf8End(std::size_t from, std::size_t count, std::size_t end) {
  if (count == 0) return from;
  if (from >= end) return std::nullopt;
  // The characters end where the count-th byte after `from` that begins one stands.
  const std::size_t first = from + 1;
  Anchor(first);
  // Nearly always every byte of a value is a character of its own.
  if (from + count < end && StartsBefore(from + count + 1) - StartsBefore(first) == count) return from + count;
  std::size_t need = count;
  const std::size_t block = (first - origin_ + kBlock - 1) / kBlock;  // the first that begins at or after `first`
  const std::size_t edge = std::min(end, StartOf(block));
  if (const std::size_t found = FindStart(data_, first, edge, need); found < edge) return found;
  if (edge < end) {
    const std::uint32_t startsBefore = Before(block).starts;
    std::size_t tail = StartOf((end - origin_) / kBlock);  // where the bytes after the whole blocks begin
    // With 100 starts before `block` and 90 needed, the target is 189: the first block with 190 or
    // more before it lies just past the one sought.
    if (const auto past = FirstBlockPast(block, startsBefore + static_cast<std::uint32_t>(need) - 1, &Counts::starts, end)) {
      tail = StartOf(*past - 1);
      end = tail + kBlock;
    }
    // Leaves what is needed within the tail: if 164 starts precede it in that example, 90 - 64 =
    // 26.
    need -= Before((tail - origin_) / kBlock).starts - startsBefore;
    if (const std::size_t found = FindStart(data_, tail, end, need); found < end) return found;
  }
  // The last character runs to the end.
  return need == 1 ? std::optional<std::size_t>(end) : std::nullopt;
}

}  // namespace tarvelo
