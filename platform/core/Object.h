#pragma once
// Engine objects (scene objects and components) and Ref<T>: a weak handle of slot index and
// generation. A Ref reads as none once its object is destroyed, so no stale pointer is ever
// followed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Object;

struct Handle {
  uint32_t index = 0;       // slot + 1; 0 is none
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

// The table of live objects. Slots are reused with a new generation.
class ObjectTable {
 public:
  static Handle Add(Object* object);
  static void Remove(Handle handle);
  static Object* Get(Handle handle) {
    if (handle.index == 0 || handle.index > slots_.size()) return nullptr;
    const Slot& s = slots_[handle.index - 1];
    return s.generation == handle.generation ? s.object : nullptr;
  }
  static size_t LiveCount() { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static inline std::vector<Slot> slots_{};
  static inline std::vector<uint32_t> free_{};
  static inline size_t live_ = 0;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }
  // Unique for the process and never reused.
  int GetInstanceID() const { return instance_id_; }
  bool IsAlive() const { return ObjectTable::Get(handle_) == this; }

 private:
  Handle handle_;
  int instance_id_;
  static inline int next_instance_id_ = 1;
};

// Untyped part of a Ref, which reflection and cloning work with.
class RefBase {
 public:
  RefBase() = default;
  Object* GetObject() const { return ObjectTable::Get(handle_) ? object_ : nullptr; }
  Handle GetHandle() const { return handle_; }
  // Assigns from an engine object; false (and the Ref stays as it was) if the object is not of
  // the Ref's type.
  virtual bool Assign(Object* object) = 0;
  void Reset() {
    handle_ = {};
    object_ = nullptr;
  }

 protected:
  ~RefBase() = default;
  RefBase(const RefBase&) = default;
  RefBase& operator=(const RefBase&) = default;
  Handle handle_{};
  Object* object_ = nullptr;  // the engine object, valid while handle_ is live
};

template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Set(other.Get());
  }

  T* Get() const { return ObjectTable::Get(handle_) ? typed_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  bool Assign(Object* object) override {
    if (object == nullptr) {
      Set(nullptr);
      return true;
    }
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) return false;
    Set(typed);
    return true;
  }

 private:
  void Set(T* target) {
    typed_ = target;
    if (target == nullptr) {
      handle_ = {};
      object_ = nullptr;
      return;
    }
    object_ = AsObject(target);
    handle_ = object_ ? object_->GetHandle() : Handle{};
  }
  static Object* AsObject(T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return target;
    } else {
      return dynamic_cast<Object*>(target);  // interfaces implemented by components
    }
  }
  T* typed_ = nullptr;
};

}  // namespace platform
