#pragma once
// Where the line ends left out of a reader's text stood, to tell the line a byte of the text is on.
// Line ends that follow one another (empty lines) stand at one place and are kept as one run, so
// that a file of nothing but line ends costs no memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelo {

class LineEnds {
 public:
  // Notes `count` line ends at the places `ends` (in order, none before the last noted).
  void Add(const std::uint32_t* ends, std::size_t count) {
    if (count == 0) return;
    // Nearly always each end is at a place of its own, as one line end a line of text has.
    if ((words_.size() == cursor_ || ends[0] != LastPlace()) && std::adjacent_find(ends, ends + count) == ends + count) {
      words_.insert(words_.end(), ends, ends + count);
      return;
    }
    for (std::size_t i = 0; i < count;) {
      const std::uint32_t at = ends[i];
      std::size_t j = ends[count - 1] == at ? count : i + 1;  // the rest at one place: one run
      while (j < count && ends[j] == at) ++j;
      AddRun(at, j - i);
      i = j;
    }
  }

  // The line ends at or before `at`, counted since the last call (whose `at` was not greater).
  std::int64_t TakeUpTo(std::size_t at) {
    std::int64_t lines = 0;
    const std::size_t size = words_.size();
    for (;;) {
      const std::size_t from = cursor_;
      while (cursor_ < size && words_[cursor_] <= at) ++cursor_;  // a run's word is past any place
      lines += static_cast<std::int64_t>(cursor_ - from);
      if (cursor_ == size || (words_[cursor_] & kRun) == 0) return lines;
      lines += words_[cursor_++] & ~kRun;  // the run of the place just taken
    }
  }

  // Forgets the ends taken, and moves the others `by` places back, as the text before them goes.
  void Drop(std::size_t by) {
    words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(cursor_));
    cursor_ = 0;
    for (std::uint32_t& word : words_) {
      if ((word & kRun) == 0) word -= static_cast<std::uint32_t>(by);
    }
  }

  // Whether a line end not yet taken stands after `from` and before `to`.
  bool AnyBetween(std::size_t from, std::size_t to) const {
    // The first place after `from`, by halving over the words; a run's word stands for its place.
    std::size_t low = cursor_, high = words_.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (PlaceOf(middle) <= from) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low < words_.size() && PlaceOf(low) < to;
  }

  // The memory the ends not yet taken hold, in words: a record's text and these count toward its limit.
  std::size_t Pending() const { return words_.size() - cursor_; }

 private:
  static constexpr std::uint32_t kRun = std::uint32_t{1} << 31;  // a word that counts more ends at the place before
  static constexpr std::uint32_t kMostInRun = kRun - 1;

  // Notes `count` line ends at `at`.
  void AddRun(std::uint32_t at, std::size_t count) {
    if (words_.size() == cursor_ || LastPlace() != at) {
      words_.push_back(at);
      --count;
    } else if ((words_.back() & kRun) != 0) {
      const std::size_t room = kMostInRun - (words_.back() & ~kRun);
      const std::size_t added = count < room ? count : room;
      words_.back() += static_cast<std::uint32_t>(added);
      count -= added;
    }
    while (count > 0) {  // a run's word of its own, or more than one word holds
      const std::size_t added = count < kMostInRun ? count : kMostInRun;
      words_.push_back(kRun | static_cast<std::uint32_t>(added));
      count -= added;
      if (count > 0) words_.push_back(at);
      if (count > 0) --count;
    }
  }

  std::uint32_t PlaceOf(std::size_t word) const {
    return (words_[word] & kRun) != 0 ? words_[word - 1] : words_[word];
  }
  std::uint32_t LastPlace() const { return PlaceOf(words_.size() - 1); }

  // Places, each followed by the count of more ends there when it has more than one.
  std::vector<std::uint32_t> words_;
  std::size_t cursor_ = 0;  // the first word not yet taken
};

}  // namespace tarvelo
