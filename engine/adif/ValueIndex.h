#pragma once
// Counts of a text's bytes by kind, block by block, made as they are asked for: what a walk needs to
// find where a long value ends in a few steps instead of reading the value again for every tag
// whose declared length reaches past the tags after it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvelo {

class ValueIndex {
 public:
  // Forgets what it knew: the text now lies at `data`.
  void Reset(const char* data);
  // The text from byte `by` on now lies at `data`, from its start, with more after it: what was
  // counted of it is kept.
  void Moved(const char* data, std::size_t by);

  // Where the first byte other than blank, tab, CR and LF stands in [from, end); `end` when none does.
  std::size_t NextNonBlank(std::size_t from, std::size_t end);

  // Where `count` UTF-8 characters from `from` end (a character is a byte and the continuation bytes
  // after it); none when `end` comes first.
  std::optional<std::size_t> Utf8End(std::size_t from, std::size_t count, std::size_t end);

 private:
  static constexpr std::size_t kBlock = 64;
  // Of the text before a block: its bytes that begin a character (no continuation byte), and its
  // bytes that are no blank.
  struct Counts {
    std::uint32_t starts = 0;
    std::uint32_t filled = 0;
  };
  // Counts of the text from the origin to the start of block `block`, which the text holds; made
  // when not yet made.
  Counts Before(std::size_t block);
  // Makes `at` the origin when the counts begin after it: they begin where the first question was.
  void Anchor(std::size_t at);
  // The bytes that begin a character from the origin up to `at`, which the text holds.
  std::uint32_t StartsBefore(std::size_t at);
  // Where block `block` begins: blocks are kBlock bytes from the origin on.
  std::size_t StartOf(std::size_t block) const { return origin_ + block * kBlock; }
  // The first block after `from`, up to the last that `end` holds whole, whose Counts' `field`
  // exceeds `target`: by halving over the blocks counted, then counting on. None when none does.
  std::optional<std::size_t> FirstBlockPast(std::size_t from, std::uint32_t target, std::uint32_t Counts::*field,
                                            std::size_t end);

  const char* data_ = nullptr;
  std::size_t origin_ = 0;      // the byte the counts begin at
  std::vector<Counts> before_;  // before_[b]: the Counts of the text from the origin to StartOf(b)
};

}  // namespace tarvelo
