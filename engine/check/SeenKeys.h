#pragma once
// The 64-bit keys seen so far (hashes of what is compared), in a table that grows with them up to a
// bound: a log of millions of QSOs must not make memory grow without end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tarvelo {

class SeenKeys {
 public:
  // The most keys remembered: 3/4 of a table of 2^21 slots, 16 MiB. Keys after them are looked up,
  // not remembered.
  static constexpr std::size_t kMostSlots = std::size_t{1} << 21;
  static constexpr std::size_t kMostKeys = kMostSlots / 4 * 3;

  SeenKeys() { Grow(); }

  // Whether `key` was seen before (its top bit aside); remembers it when not, while fewer than
  // kMostKeys are.
  bool Seen(std::uint64_t key) {
    key |= kTaken;
    for (std::size_t at = key & mask_;; at = (at + 1) & mask_) {
      if (slots_[at] == key) return true;
      if (slots_[at] == 0) {
        if (full_) return false;
        slots_[at] = key;
        if (++count_ == growAt_) Grow();
        return false;
      }
    }
  }

 private:
  static constexpr std::uint64_t kTaken = std::uint64_t{1} << 63;  // set in every key: 0 marks a free slot

  // Makes the table bigger (or its first one), keeping its keys; at kMostKeys, stops remembering.
  void Grow();

  struct Free {
    void operator()(std::uint64_t* slots) const { std::free(slots); }
  };
  // Zeroed by calloc, which large tables get from the system as zeroed pages without writing them.
  std::unique_ptr<std::uint64_t[], Free> slots_;
  std::size_t mask_ = 0;  // the slots less 1
  std::size_t count_ = 0;
  std::size_t growAt_ = 0;  // the count that makes the table grow
  bool full_ = false;
};

}  // namespace tarvelo
