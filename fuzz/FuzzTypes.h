/*
 * Supplies the types that fuzzed input is loaded into. Each one lists its fields by name in Visit,
 * so a new member takes part in loading and saving once it is listed there too. Register has to
 * run before the first scene is loaded, because it makes FuzzThing known to the type registry.
 */
#pragma once
// Components with every kind of field, for the fuzz targets (kept apart from the test binaries).
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"

namespace fuzz {

enum class EMode { A, B, C };

struct SKey {
  float Time = 0;
  float Value = 0;
  EMode Mode = EMode::A;
  // A template, so one field list serves whichever visitor is passed; fields go by reference and
  // can be filled as well as read.
  template <class V>
  void Visit(V& v) {
    v("Time", Time);
    v("Value", Value);
    v("Mode", Mode);
  }
};

// Puts an object reference inside a list element, beside a plain string.
struct SCall {
  platform::Ref<platform::Component> Target;
  std::string Method;
  template <class V>
  void Visit(V& v) {
    v("Target", Target);
    v("Method", Method);
  }
};

class FuzzThing final : public platform::Component {
  DP_COMPONENT(FuzzThing)
  int I = 0;
  int64_t L = 0;
  float F = 0;
  double D = 0;
  bool B = false;
  std::string S;
  glm::vec2 V2{0};
  glm::vec3 V3{0};
  glm::vec4 V4{0};
  // GLM's constructor takes w first, so this is the identity rotation.
  glm::quat Q{1, 0, 0, 0};
  EMode Mode = EMode::A;
  std::vector<int> Ints;
  std::vector<std::vector<float>> Grid;
  std::vector<SKey> Keys;
  SKey One;
  platform::Ref<platform::SceneObject> Obj;
  // Refers to its own type, so loaded objects can point at each other in a cycle.
  platform::Ref<FuzzThing> Other;
  std::vector<SCall> Calls;
  template <class V>
  void Visit(V& v) {
    v("I", I);
    v("L", L);
    v("F", F);
    v("D", D);
    v("B", B);
    v("S", S);
    v("V2", V2);
    v("V3", V3);
    v("V4", V4);
    v("Q", Q);
    v("Mode", Mode);
    v("Ints", Ints);
    v("Grid", Grid);
    v("Keys", Keys);
    v("One", One);
    v("Obj", Obj);
    v("Other", Other);
    v("Calls", Calls);
  }
  // Empty on purpose: Register needs a method to expose as an operation.
  void Poke() {}
};

class QuietSink final : public platform::LogSink {
 public:
  void Write(platform::LogChannel, platform::LogLevel, std::string_view) override {}
};

inline void Register() {
  platform::TypeRegistry::Register<FuzzThing>().Operation("Poke", &FuzzThing::Poke);
  // Listed in the order of EMode's enumerators, A = 0 to C = 2.
  platform::EnumNames::Register("FuzzThing", "Mode", {"A", "B", "C"});
  platform::Log::AddSink(std::make_unique<QuietSink>());  // no stderr for every rejected input
}

}  // namespace fuzz
