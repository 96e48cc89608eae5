#pragma once
// Calls its event, after Delay seconds, once a watched object (ObjectTransform, else its own) has
// moved at least DistanceThreshold metres from its start pose or turned at least AngleThreshold
// degrees from it (a threshold of 0 or less is off). It fires once.
//
// The start pose is taken once, at the moment ExecuteOn names (the physics step never takes it).
// Without a routine the per-frame step tests and then counts the delay; with one (started once the
// pose is taken) the routine tests, waits and calls, and the per-frame step is switched off.
#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "platform/core/SceneObject.h"
#include "util/CEventTriggerBase.h"
#include "util/EEventFuntionType.h"

class CEventTriggerTransform final : public CEventTriggerBase {
  DP_COMPONENT(CEventTriggerTransform)
 public:
  platform::Ref<platform::SceneObject> ObjectTransform;
  float DistanceThreshold = -1.0f;
  float AngleThreshold = -1.0f;
  EEventFuntionType ExecuteOn = EEventFuntionType::FirstFrame;

  template <class V>
  void Visit(V& v) {
    v("ObjectTransform", ObjectTransform);
    v("DistanceThreshold", DistanceThreshold);
    v("AngleThreshold", AngleThreshold);
    v("ExecuteOn", ExecuteOn);
    VisitTrigger(v);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool Initialized() const { return IsInitialized; }
  bool Triggered() const { return IsTrigged; }
  Vec3 GetStartPosition() const { return StartPosition; }

 private:
  struct Pose {
    Vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  platform::SceneObject* Watched() const;
  void TakeStartPose(EEventFuntionType moment);
  static bool Moved(const platform::SceneObject& watched, const Pose& start, float distance, float angle);
  static platform::Routine CrWaitForMove(platform::Ref<platform::SceneObject> watched, Pose start, float distance,
                                         float angle, float delay, platform::Ref<CEventTriggerBase> trigger,
                                         std::vector<platform::ui::PersistentCall> calls,
                                         platform::Ref<CCoroutineWrapper> carrier);

  bool IsInitialized = false;
  bool IsTrigged = false;
  Vec3 StartPosition{0.0f};
  glm::quat StartRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
