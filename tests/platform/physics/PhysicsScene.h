#pragma once
// A World with a PhysicsWorld, and the few objects the physics tests build scenes from.
#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace physics_test {

using namespace platform;

// Counts the physics steps the world has run (it is added after the physics world).
struct StepCounter final : FrameSystem {
  int steps = 0;
  void FixedStep(World&, float) override { ++steps; }
};

// What a callback saw, copied out so that tests can look after the step.
struct ContactRecord {
  std::string other;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 own_velocity{0.0f};
  glm::vec3 relative_velocity{0.0f};
  bool other_has_body = false;
  int step = 0;
};

// Records the physics callbacks its object receives; optional hooks act inside them.
class Recorder final : public Component {
  DP_COMPONENT(Recorder)
  std::vector<std::string> triggers;  // names of the other colliders' objects
  std::vector<ContactRecord> contacts;
  std::function<void(Collider&)> on_trigger;
  std::function<void(const Collision&)> on_collision;
  const StepCounter* counter = nullptr;

  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(other.GetSceneObject().GetName());
    if (on_trigger) on_trigger(other);
  }
  void OnCollisionEnter(const Collision& c) override {
    ContactRecord r;
    r.other = c.object->GetName();
    r.point = c.GetContact(0).point;
    r.normal = c.GetContact(0).normal;
    if (RigidBody* own = GetSceneObject().GetComponent<RigidBody>()) r.own_velocity = own->Velocity();
    r.relative_velocity = c.relative_velocity;
    r.other_has_body = c.rigid_body != nullptr;
    r.step = counter ? counter->steps : 0;
    contacts.push_back(r);
    if (on_collision) on_collision(c);
  }
};

// Writes one named field of type T through the field visitors, as a scene file or an editor would.
template <class T>
class FieldWriter final : public FieldVisitor {
 public:
  FieldWriter(const char* name, T value) : name_(name), value_(value) {}
  void Field(const char* n, bool& v) override { Set(n, v); }
  void Field(const char* n, int32_t& v) override { Set(n, v); }
  void Field(const char* n, int64_t& v) override { Set(n, v); }
  void Field(const char* n, float& v) override { Set(n, v); }
  void Field(const char* n, double& v) override { Set(n, v); }
  void Field(const char* n, std::string& v) override { Set(n, v); }
  void Field(const char* n, glm::vec2& v) override { Set(n, v); }
  void Field(const char* n, glm::vec3& v) override { Set(n, v); }
  void Field(const char* n, glm::vec4& v) override { Set(n, v); }
  void Field(const char* n, glm::quat& v) override { Set(n, v); }
  void Field(const char*, RefBase&) override {}
  void EnumField(const char*, int64_t&) override {}
  void Array(const char*, ArrayAccess&) override {}
  bool BeginRecord(const char*) override { return true; }
  void EndRecord() override {}

 private:
  template <class U>
  void Set(const char* n, U& v) {
    if constexpr (std::is_same_v<T, U>)
      if (name_ == n) v = value_;
  }
  std::string name_;
  T value_;
};

// Runs a function in every FixedUpdate of its object.
class FixedHook final : public Component {
  DP_COMPONENT(FixedHook)
  std::function<void()> fn;
  void FixedUpdate() override {
    if (fn) fn();
  }
};

struct PhysicsScene {
  PhysicsWorld physics;  // declared first: it outlives the world
  World world;
  StepCounter counter;

  PhysicsScene() {
    world.AddSystem(physics);
    world.AddSystem(counter);
  }

  // Runs frames until `n` more physics steps have run.
  void StepPhysics(int n) {
    const int target = counter.steps + n;
    while (counter.steps < target) world.Step();
  }

  // A box ground whose top face is y = 0.
  SceneObject& Ground(float friction = 0.6f, glm::vec3 size = {20.0f, 1.0f, 40.0f}) {
    SceneObject& g = world.CreateObject("Ground");
    g.GetTransform().SetPosition({0.0f, -0.5f * size.y, 0.0f});
    auto& box = g.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetMaterial({friction, 0.0f});
    return g;
  }

  // A disc (radius 0.25 m, 0.1 m thick) resting with its centre at `position`.
  SceneObject& Disc(const std::string& name, glm::vec3 position, float mass = 1.0f) {
    SceneObject& d = world.CreateObject(name);
    d.GetTransform().SetPosition(position);
    auto& c = d.AddComponent<CylinderCollider>();
    c.SetRadius(0.25f);
    c.SetHeight(0.1f);
    auto& rb = d.AddComponent<RigidBody>();
    rb.SetMass(mass);
    return d;
  }

  // A bodiless box.
  SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false, int layer = 0) {
    SceneObject& b = world.CreateObject(name);
    b.SetLayer(layer);
    b.GetTransform().SetPosition(position);
    auto& box = b.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return b;
  }
};

}  // namespace physics_test
