#include "util/CEventTriggerTransform.h"

#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void CEventTriggerTransform::Awake() {
  if (ExecuteOn == EEventFuntionType::Created) TakeStartPose(ExecuteOn);
}

void CEventTriggerTransform::OnEnable() {
  if (ExecuteOn == EEventFuntionType::Enabled) TakeStartPose(ExecuteOn);
}

void CEventTriggerTransform::Start() {
  if (ExecuteOn == EEventFuntionType::FirstFrame) TakeStartPose(ExecuteOn);
}

void CEventTriggerTransform::Update() {
  if (ExecuteOn == EEventFuntionType::Frame) TakeStartPose(ExecuteOn);
  if (!IsInitialized || Cancelled) return;
  if (!IsTrigged) {
    const platform::SceneObject* watched = Watched();
    if (watched == nullptr || !Moved(*watched, {StartPosition, StartRotation}, DistanceThreshold, AngleThreshold)) return;
    IsTrigged = true;
  }
  CountAndCall(platform::Time::DeltaTime());
}

void CEventTriggerTransform::LateUpdate() {
  if (ExecuteOn == EEventFuntionType::LateFrame) TakeStartPose(ExecuteOn);
}

void CEventTriggerTransform::OnDisable() {
  if (ExecuteOn == EEventFuntionType::Disabled) TakeStartPose(ExecuteOn);
}

void CEventTriggerTransform::OnDestroy() {
  if (ExecuteOn == EEventFuntionType::Destroyed) TakeStartPose(ExecuteOn);
}

platform::SceneObject* CEventTriggerTransform::Watched() const {
  return ObjectTransform ? ObjectTransform.Get() : &GetSceneObject();
}

void CEventTriggerTransform::TakeStartPose(EEventFuntionType moment) {
  if (IsInitialized) return;
  const platform::SceneObject* watched = Watched();
  if (watched == nullptr) return;
  if (moment == EEventFuntionType::Disabled) platform::Log::Warning(std::string("Gere ") + EventFuntionTypeName(moment));
  IsInitialized = true;
  StartPosition = watched->GetTransform().Position();
  StartRotation = watched->GetTransform().Rotation();
  if (!UseCoroutine || Cancelled) return;
  // Started from the disabling or the destruction, a routine on the component would be stopped or
  // freed with it.
  const bool ending = moment == EEventFuntionType::Disabled || moment == EEventFuntionType::Destroyed;
  const platform::Ref<CCoroutineWrapper> carrier = NextCarrier(ending);
  StartOn(carrier, CrWaitForMove(ObjectTransform ? ObjectTransform : platform::Ref<platform::SceneObject>(&GetSceneObject()),
                                 {StartPosition, StartRotation}, DistanceThreshold, AngleThreshold, Delay, this,
                                 CallMethods.Authored(), carrier));
  SetEnabled(false);
}

bool CEventTriggerTransform::Moved(const platform::SceneObject& watched, const Pose& start, float distance, float angle) {
  const platform::Transform& t = watched.GetTransform();
  if (distance > 0.0f && glm::distance(t.Position(), start.position) >= distance) return true;
  return angle > 0.0f && platform::QuatAngle(t.Rotation(), start.rotation) >= angle;
}

platform::Routine CEventTriggerTransform::CrWaitForMove(platform::Ref<platform::SceneObject> watched, Pose start,
                                                        float distance, float angle, float delay,
                                                        platform::Ref<CEventTriggerBase> trigger,
                                                        std::vector<platform::ui::PersistentCall> calls,
                                                        platform::Ref<CCoroutineWrapper> carrier) {
  while (true) {
    const platform::SceneObject* w = watched.Get();
    if (w == nullptr) {
      // Nothing left to watch: the carrier goes, the call is never made.
      if (CCoroutineWrapper* c = carrier.Get()) c->Dispose();
      co_return;
    }
    if (Moved(*w, start, distance, angle)) break;
    co_await platform::NextFrame{};
  }
  co_await CrCallAfter(delay, std::move(trigger), std::move(calls), std::move(carrier));
}
