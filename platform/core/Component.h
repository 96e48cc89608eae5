#pragma once
// Components: the behaviour attached to scene objects. The world calls the hooks at fixed moments:
//   Awake      once, inside the call that first makes the component live on an active object
//   OnEnable   right after Awake, then whenever the component or its object becomes active
//   Start      once, deferred to the next start phase, before the first FixedUpdate/Update/LateUpdate
//   FixedUpdate, Update, LateUpdate   while enabled on an active object
//   OnDisable  when disabled, when its object leaves the active hierarchy, and before destruction
//   OnDestroy  when destroyed (only if Awake ran)
// Every call is guarded: an exception ends that call only, and is reported on the diagnostics log.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class World;
struct Collision;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual const char* TypeName() const = 0;
  // Lists the authored fields (through the class's Visit).
  virtual void Reflect(FieldVisitor&) {}
  // A default-constructed component of the same dynamic type (cloning).
  virtual std::unique_ptr<Component> CreateSame() const = 0;

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Routines owned by this component.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a stopped routine again; it goes on from where it stood, inside this call.
  void StartRoutine(RoutineHandle handle);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Calls the operation registered under `name` for this type after `delay_sec` of game time
  // (at the earliest in the next frame).
  RoutineHandle Invoke(std::string_view name, float delay_sec);

  // A value of an authored field that had to be corrected: `field` "RigidBody.Mass", `problem`
  // "-1 is not valid; using 1". Said on the diagnostics log once per file, object and field (the
  // clones of one template share one line), naming the file the object was loaded from.
  void ReportAuthoredField(std::string_view field, std::string_view problem, bool warning_only = false) const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions note that the type does not override them, so the world stops calling
  // them: an override must not call its base.
  virtual void FixedUpdate() { unused_hooks_ |= kNoFixedUpdate; }
  virtual void Update() { unused_hooks_ |= kNoUpdate; }
  virtual void LateUpdate() { unused_hooks_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class RoutineScheduler;

  enum : uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
  SceneObject* owner_ = nullptr;
  uint8_t unused_hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool pending_start_ = false;
  bool destroyed_ = false;
  bool destroy_queued_ = false;
  uint32_t first_routine_ = 0;  // scheduler slot + 1 of the first routine owned, 0 when none
  size_t live_index_ = static_cast<size_t>(-1);  // place in the world's update list
};

namespace detail {
template <class T>
void ReflectFields(T& self, FieldVisitor& v) {
  if constexpr (requires { self.Visit(v); }) self.Visit(v);
}
}  // namespace detail

}  // namespace platform

// In the body of every concrete component class: names the type and hooks up its Visit.
#define DP_COMPONENT(T)                                                                  \
 public:                                                                                 \
  static constexpr const char* StaticTypeName() { return #T; }                           \
  const char* TypeName() const override { return #T; }                                   \
  void Reflect(::platform::FieldVisitor& v) override { ::platform::detail::ReflectFields(*this, v); } \
  std::unique_ptr<::platform::Component> CreateSame() const override { return std::make_unique<T>(); } \
                                                                                         \
 public:
