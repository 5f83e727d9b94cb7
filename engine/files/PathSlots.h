#pragma once
// The temporary files being written, for a signal handler (or Windows' console-event thread) to
// remove: a path in a fixed place each, as such a handler may touch neither the heap nor a lock.

#include <atomic>
#include <cstddef>
#include <string>

namespace tarvelo {

// `Char`: the system's path character (char, or wchar_t on Windows).
template <typename Char>
class PathSlots {
 public:
  // Notes `path`; the slot taken, or -1 when none is free or the path too long.
  int Note(const std::basic_string<Char>& path) {
    if (path.size() >= kPath) return -1;
    for (int i = 0; i < kSlots; ++i) {
      bool expected = false;
      if (!slots_[i].used.compare_exchange_strong(expected, true)) continue;
      path.copy(slots_[i].path, path.size());
      slots_[i].path[path.size()] = Char{};
      slots_[i].ready.store(true);
      return i;
    }
    return -1;
  }

  // Frees `slot` (nothing for -1).
  void Forget(int slot) {
    if (slot < 0) return;
    slots_[slot].ready.store(false);
    slots_[slot].used.store(false);
  }

  // Calls `remove(path)` for every path noted; safe in a signal handler.
  template <typename Remove>
  void ForEach(Remove&& remove) {
    for (Slot& slot : slots_) {
      if (slot.ready.load()) remove(slot.path);
    }
  }

 private:
  static constexpr int kSlots = 16;
  static constexpr std::size_t kPath = 4096;
  struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    Char path[kPath];
  };
  Slot slots_[kSlots];
};

}  // namespace tarvelo
