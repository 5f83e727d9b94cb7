#include "check/SeenKeys.h"

#include <algorithm>
#include <new>

namespace tarvelo {

void SeenKeys::Grow() {
  if (mask_ + 1 == kMostSlots) {
    full_ = true;
    return;
  }
  constexpr std::size_t kFirstSlots = 1024;
  // Four times the slots: fewer keys moved, and fewer looked at, than in twice as many steps.
  const std::size_t size = mask_ == 0 ? kFirstSlots : std::min((mask_ + 1) * 4, kMostSlots);
  std::unique_ptr<std::uint64_t[], Free> slots(static_cast<std::uint64_t*>(std::calloc(size, sizeof(std::uint64_t))));
  if (!slots) throw std::bad_alloc();
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; mask_ != 0 && i <= mask_; ++i) {
    const std::uint64_t key = slots_[i];
    if (key == 0) continue;
    std::size_t at = key & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = key;
  }
  slots_ = std::move(slots);
  mask_ = mask;
  growAt_ = size == kMostSlots ? kMostKeys : size / 2;
}

}  // namespace tarvelo
