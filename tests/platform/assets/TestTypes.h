#pragma once
// Components of every field kind, registered by name like any module's components.
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/storage/EnumNames.h"

namespace assettest {

enum class EKind { Small, Big, Huge = 5 };
enum class EWrap { Clamp, Loop, PingPong };
enum class EBits { None = 0, Red = 1, Green = 2, Blue = 4 };

struct SKey {
  float Time = 0.0f;
  float Value = 0.0f;
  template <class V>
  void Visit(V& v) {
    v("Time", Time);
    v("Value", Value);
  }
};

// A curve as a plain record of keyframes and wrap modes.
struct SCurve {
  std::vector<SKey> Keys;
  EWrap PreWrap = EWrap::Loop;
  EWrap PostWrap = EWrap::Loop;
  template <class V>
  void Visit(V& v) {
    v("Keys", Keys);
    v("PreWrap", PreWrap);
    v("PostWrap", PostWrap);
  }
};

// An authored callback: a component and the name of one of its operations.
struct SCall {
  platform::Ref<platform::Component> Target;
  std::string Method;
  template <class V>
  void Visit(V& v) {
    v("Target", Target);
    v("Method", Method);
  }
  // An empty target gives false before it is dereferenced; otherwise the result is whatever the
  // registry's call by name returns.
  bool Invoke() const { return Target && platform::TypeRegistry::Call(*Target, Method); }
};

// The toolkit's shape of an authored call: an object, maybe a component type, an operation.
struct SObjectCall {
  platform::Ref<platform::SceneObject> Target;
  // May be left empty: the loader then accepts Method if some component of Target has that
  // operation. When it is set, the operation must belong to that component type.
  std::string Component;
  std::string Method;
  template <class V>
  void Visit(V& v) {
    v("Target", Target);
    v("Component", Component);
    v("Method", Method);
  }
};

// TestRing and TestMover hold references to each other, so one has to be declared before its
// definition.
class TestMover;

// An inline function with a local static gives every test file that includes this header the same
// list. It lasts for the whole process, so it must be cleared between tests.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class TestRing final : public platform::Component {
  DP_COMPONENT(TestRing)
  float Radius = 1.0f;
  platform::Ref<TestMover> Owner;
  template <class V>
  void Visit(V& v) {
    v("Radius", Radius);
    v("Owner", Owner);
  }
};

class TestMover : public platform::Component {
  DP_COMPONENT(TestMover)
  int Count = 0;
  int64_t Big = 0;
  float Speed = 1.0f;
  double Precise = 0.0;
  bool Flag = false;
  std::string Label = "none";
  glm::vec2 Offset{0.0f};
  glm::vec3 Dir{0.0f};
  glm::vec4 Tint{1.0f};
  glm::quat Turn{1.0f, 0.0f, 0.0f, 0.0f};
  EKind Kind = EKind::Small;
  EBits Bits = EBits::None;
  std::vector<int> Numbers;
  std::vector<std::string> Names;
  SCurve Width;
  platform::Ref<platform::SceneObject> Target;
  platform::Ref<TestRing> Ring;
  platform::Ref<platform::SceneObject> Template;
  platform::Ref<platform::AudioClip> Sound;
  platform::Ref<platform::TextAsset> Text;
  std::vector<SCall> OnClick;
  std::vector<SObjectCall> OnPress;
  int pokes = 0;
  // What the fields held when the creation hook ran.
  std::string label_at_awake;
  bool target_found_at_awake = false;

  template <class V>
  void Visit(V& v) {
    v("Count", Count);
    v("Big", Big);
    v("Speed", Speed);
    v("Precise", Precise);
    v("Flag", Flag);
    v("Label", Label);
    v("Offset", Offset);
    v("Dir", Dir);
    v("Tint", Tint);
    v("Turn", Turn);
    v("Kind", Kind);
    v("Bits", Bits);
    v("Numbers", Numbers);
    v("Names", Names);
    v("Width", Width);
    v("Target", Target);
    v("Ring", Ring);
    v("Template", Template);
    v("Sound", Sound);
    v("Text", Text);
    v("OnClick", OnClick);
    v("OnPress", OnPress);
  }
  void Awake() override {
    label_at_awake = Label;
    target_found_at_awake = GetWorld().FindWithTag("Finish") != nullptr;
    Journal().push_back("Awake " + GetSceneObject().GetName());
  }
  void Poke() { ++pokes; }
};

// A resource type of our own, like the toolkit's animation clips.
class TestClipData final : public platform::Object {
 public:
  float Duration = 0.0f;
  std::vector<SKey> Keys;
  platform::Ref<platform::AudioClip> Sound;
  template <class V>
  void Visit(V& v) {
    v("Duration", Duration);
    v("Keys", Keys);
    v("Sound", Sound);
  }
};

inline void RegisterTestTypes() {
  platform::TypeRegistry::Register<TestMover>().Operation("Poke", &TestMover::Poke);
  platform::TypeRegistry::Register<TestRing>();
  platform::EnumNames::RegisterValues("TestMover", "Kind", {{"Small", 0}, {"Big", 1}, {"Huge", 5}});
  platform::EnumNames::RegisterFlags("TestMover", "Bits", {{"None", 0}, {"Red", 1}, {"Green", 2}, {"Blue", 4}});
  platform::EnumNames::Register("*", "PreWrap", {"Clamp", "Loop", "PingPong"});
  platform::EnumNames::Register("*", "PostWrap", {"Clamp", "Loop", "PingPong"});
  platform::Resources::RegisterType<TestClipData>("TestClip");
}

}  // namespace assettest
