/*
 * Gives each Object a table slot when it is constructed and takes it back on destruction, raising
 * the slot's generation so that old handles stop matching.
 */
#include "platform/core/Object.h"

namespace platform {

Handle ObjectTable::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    slots_.push_back({});
    index = static_cast<uint32_t>(slots_.size() - 1);
  }
  slots_[index].object = object;
  ++live_;
  return {index + 1, slots_[index].generation};
}

void ObjectTable::Remove(Handle handle) {
  if (handle.index == 0 || handle.index > slots_.size()) return;
  Slot& s = slots_[handle.index - 1];
  // Removing the same handle twice stops here, so a slot cannot enter the free list twice.
  if (s.generation != handle.generation) return;
  s.object = nullptr;
  ++s.generation;  // every Ref of the old generation now reads none
  free_.push_back(handle.index - 1);
  --live_;
}

Object::Object() : handle_(ObjectTable::Add(this)), instance_id_(next_instance_id_++) {}

Object::~Object() { ObjectTable::Remove(handle_); }

}  // namespace platform
