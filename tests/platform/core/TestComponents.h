#pragma once
// Small components that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public platform::Component {
  DP_COMPONENT(Recorder)
  std::string label = "r";
  int updates = 0;
  int fixed_updates = 0;
  int late_updates = 0;
  template <class V>
  void Visit(V& v) {
    v("label", label);
  }
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void FixedUpdate() override { ++fixed_updates; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++late_updates; }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

inline Recorder& AddRecorder(platform::SceneObject& o, std::string label) {
  // Set the label before the hooks run: attach by hand.
  auto r = std::make_unique<Recorder>();
  r->label = std::move(label);
  return static_cast<Recorder&>(o.AttachComponent(std::move(r)));
}

}  // namespace coretest
