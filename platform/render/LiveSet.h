#pragma once
// The render components that are live (enabled on an active object), per type, so the renderer
// walks short lists instead of the scene graph. Components add themselves in OnEnable and leave in
// OnDisable (and, to be safe, in their destructor). Removal swaps with the last entry, so the
// order is not the enable order; each entry carries the serial number of its enabling, which
// orders them where order matters (the main camera, the live virtual camera).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct LiveSlot {
  size_t index = static_cast<size_t>(-1);
  uint64_t serial = 0;  // when it was last enabled; larger is later
  bool Live() const { return index != static_cast<size_t>(-1); }
};

namespace detail {
inline uint64_t next_live_serial = 1;
}

template <class T>
class LiveSet {
 public:
  static void Add(T* item) {
    LiveSlot& slot = item->live_slot_;
    slot.serial = detail::next_live_serial++;
    if (slot.Live()) return;
    slot.index = Items().size();
    Items().push_back(item);
  }
  static void Remove(T* item) {
    LiveSlot& slot = item->live_slot_;
    if (!slot.Live()) return;
    auto& items = Items();
    size_t i = slot.index;
    items[i] = items.back();
    items[i]->live_slot_.index = i;
    items.pop_back();
    slot.index = static_cast<size_t>(-1);
  }
  static std::vector<T*>& Items() {
    static std::vector<T*> items = [] {
      std::vector<T*> v;
      v.reserve(64);
      return v;
    }();
    return items;
  }
};

}  // namespace platform
