#include "disc/CCourseFlyOver.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/CProductSpecificItemTags.h"
#include "disc/CDiscLevelProcessor.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

platform::SceneObject* FindTagged(platform::SceneObject& root, const char* tag) {
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    platform::SceneObject& c = root.Child(i);
    if (!c.ActiveSelf()) continue;
    if (c.CompareTag(tag)) return &c;
    if (platform::SceneObject* found = FindTagged(c, tag)) return found;
  }
  return nullptr;
}

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::unordered_set<std::string>& CCourseFlyOver::Shown() {
  static std::unordered_set<std::string> shown;
  return shown;
}

void CCourseFlyOver::Awake() { Instance = this; }

void CCourseFlyOver::Tune(float distance, float seconds) {
  CCamMover* m = Mover.Get();
  if (!m) return;
  // A trapezoid of `seconds`: speeding up and slowing down take RampFraction of it each.
  const float ramp = std::clamp(RampFraction, 0.05f, 0.5f) * std::max(seconds, 0.05f);
  const float cruise = distance / std::max(std::max(seconds, 0.05f) - ramp, 0.05f);
  m->CamSpeed = std::max(cruise, m->GetCurrSpeed());
  m->AccelerationMeterPerSecSec = m->CamSpeed / ramp;
  m->Retune();
}

bool CCourseFlyOver::Begin(CDiscLevelProcessor& level) {
  if (!Enabled || Running) return false;
  const std::string key = level.GetSceneObject().Path();
  if (WasShown(key)) return false;
  platform::VirtualCamera* vcam = level.mSkyrigVirtualCamera.Get();
  platform::Camera* cam = platform::Camera::Main(GetWorld());
  platform::SceneObject* goal = FindTagged(level.GetSceneObject(), CProductSpecificItemTags::GoalPost);
  const size_t n = level.WayPointGameObjects.size();
  if (!vcam || !vcam->IsActiveAndEnabled() || !cam || !goal || n < 2 || !level.WayPointGameObjects[n - 1] ||
      !level.WayPointGameObjects[n - 2])
    return false;

  // The end: the pose the rig would cut to now, on the camera target by the rear disc.
  vcam->DesiredPose(EndPosition, EndRotation);
  LookTo = EndPosition + EndRotation * Vec3(0.0f, 0.0f, 1.0f);
  if (platform::SceneObject* l = vcam->LookAt.Get()) LookTo = l->GetTransform().Position() + vcam->LookAtOffset;
  // The start: the rig's own view of the goal post, from behind it along the last segment.
  Vec3 last = level.WayPointGameObjects[n - 1]->GetTransform().Position() -
              level.WayPointGameObjects[n - 2]->GetTransform().Position();
  last.y = 0.0f;
  const Vec3 ahead = glm::length(last) > 1e-4f ? glm::normalize(last) : Vec3(0, 0, 1);
  const glm::quat heading = platform::LookRotation(ahead);
  Vec3 goal_point = goal->GetTransform().Position();
  goal_point.y = LookTo.y;
  LookFrom = goal_point + LookBeyondGoalMeter * ahead;
  const platform::FollowOffset* fo = vcam->GetFollowOffset();
  StartPosition = goal_point + (fo ? fo->WorldOffset(heading) : Vec3(0.0f, 9.0f, -5.2f)) + vcam->LookAtOffset;
  Distance = glm::length(EndPosition - StartPosition);
  if (Distance < 0.5f) return false;  // nothing to fly over

  Shown().insert(key);
  CameraObject = &cam->GetSceneObject();
  LevelCamera = vcam;
  Level = &level;
  cam->FieldOfView = vcam->FieldOfView;
  platform::Transform& ct = cam->GetTransform();
  ct.SetPosition(StartPosition);
  ct.LookAt(LookFrom);
  vcam->SetEnabled(false);

  CCamMover* m = Mover.Get();
  if (!m) Mover = m = &GetSceneObject().AddComponent<CCamMover>();
  m->Cam = CameraObject.Get();
  m->TargetPos = EndPosition;
  m->MoveCam = true;
  Tune(Distance, DurationSec);
  Running = true;
  return true;
}

void CCourseFlyOver::Skip() {
  if (!Running) return;
  platform::SceneObject* cam = CameraObject.Get();
  if (!cam) return;
  Tune(glm::length(EndPosition - cam->GetTransform().Position()), SkipDurationSec);
}

void CCourseFlyOver::LateUpdate() {
  if (!Running) return;
  platform::SceneObject* cam = CameraObject.Get();
  CCamMover* m = Mover.Get();
  if (!cam || !m || !Level || !LevelCamera) {
    Finish(true);
    return;
  }
  platform::Transform& ct = cam->GetTransform();
  if (!m->MoveCam) {
    // Within a hand's breadth: step onto the rig's own pose, and let the rig take it from there.
    ct.SetPosition(EndPosition);
    ct.SetRotation(EndRotation);
    Finish(true);
    return;
  }
  const float covered = 1.0f - glm::length(EndPosition - ct.Position()) / Distance;
  ct.LookAt(glm::mix(LookFrom, LookTo, SmoothStep(covered)));
}

void CCourseFlyOver::Finish(bool notify) {
  Running = false;
  if (CCamMover* m = Mover.Get()) m->Reset();
  if (platform::VirtualCamera* v = LevelCamera.Get()) v->SetEnabled(true);
  LevelCamera = nullptr;
  CDiscLevelProcessor* level = Level.Get();
  Level = nullptr;
  if (notify && level) level->OnCourseFlyOverFinished();
}

void CCourseFlyOver::Cancel() {
  if (Running) Finish(false);
}

void CCourseFlyOver::OnDisable() { Cancel(); }
