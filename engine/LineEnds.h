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
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t at = ends[i];
      const std::size_t size = words_.size();
      if (size > cursor_ && LastPlace() == at) {
        if ((words_.back() & kRun) == 0) {
          words_.push_back(kRun | 1);
          continue;
        }
        if ((words_.back() & ~kRun) < kMostInRun) {
          ++words_.back();
          continue;
        }
      }
      words_.push_back(at);
    }
  }

  // The line ends at or before `at`, counted since the last call (whose `at` was not greater).
  std::int64_t TakeUpTo(std::size_t at) {
    std::int64_t lines = 0;
    const std::size_t size = words_.size();
    while (cursor_ < size && words_[cursor_] <= at) {  // a run's word is past any place
      ++lines;
      if (++cursor_ < size && (words_[cursor_] & kRun) != 0) lines += words_[cursor_++] & ~kRun;
    }
    return lines;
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

  std::uint32_t PlaceOf(std::size_t word) const {
    return (words_[word] & kRun) != 0 ? words_[word - 1] : words_[word];
  }
  std::uint32_t LastPlace() const { return PlaceOf(words_.size() - 1); }

  // Places, each followed by the count of more ends there when it has more than one.
  std::vector<std::uint32_t> words_;
  std::size_t cursor_ = 0;  // the first word not yet taken
};

}  // namespace tarvelo
