#pragma once
// The fly-over at a level's start: the camera shows the goal post, then flies back along the
// course to the discs in about DurationSec, where the level's own camera rig takes over from the
// very pose it would have chosen, so the hand-over does not jump. The level's virtual camera is
// switched off while the flight runs, so the two never fight over the camera. A press hurries the
// flight to its end; each level is flown over once per run. The flight itself is a CCamMover.
//
// One sits on the application object (it publishes itself); without one, levels start at once.
#include <string>
#include <unordered_set>

#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/CameraRig.h"
#include "services/CCamMover.h"

class CDiscLevelProcessor;

class CCourseFlyOver final : public platform::Component {
  DP_COMPONENT(CCourseFlyOver)

  static inline platform::Ref<CCourseFlyOver> Instance;

  bool Enabled = true;
  float DurationSec = 2.0f;      // from the goal post back to the discs
  float SkipDurationSec = 0.35f;  // what is left of the flight after a press
  // Of the flight's time, the part spent speeding up and slowing down (each).
  float RampFraction = 0.3f;
  // The first view, from the rig's place behind the goal post, looks at a point this far beyond
  // it, so the post stands in the lower half of the screen, clear of the start banner.
  float LookBeyondGoalMeter = 2.0f;

  template <class V>
  void Visit(V& v) {
    v("Enabled", Enabled);
    v("DurationSec", DurationSec);
    v("SkipDurationSec", SkipDurationSec);
    v("RampFraction", RampFraction);
    v("LookBeyondGoalMeter", LookBeyondGoalMeter);
  }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Starts the flight over `level`'s course when it has not been flown over in this run and has a
  // goal post, a live rig and a main camera; true when it started.
  bool Begin(CDiscLevelProcessor& level);
  bool IsRunning() const { return Running; }
  // A press: the rest of the flight in SkipDurationSec.
  void Skip();
  // Ends the flight where it is and gives the camera back (the level ended early).
  void Cancel();

  // The levels flown over so far in this run, by path (a new run, or a test, forgets them).
  static bool WasShown(const std::string& level_path) { return Shown().count(level_path) > 0; }
  static void ForgetShownLevels() { Shown().clear(); }

 private:
  static std::unordered_set<std::string>& Shown();
  void Finish(bool notify);
  // The mover's cruise speed and acceleration for `distance` metres in `seconds`.
  void Tune(float distance, float seconds);

  bool Running = false;
  platform::Ref<CCamMover> Mover;
  platform::Ref<platform::SceneObject> CameraObject;
  platform::Ref<platform::VirtualCamera> LevelCamera;
  platform::Ref<CDiscLevelProcessor> Level;
  Vec3 StartPosition{0.0f};
  Vec3 EndPosition{0.0f};
  glm::quat EndRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 LookFrom{0.0f};
  Vec3 LookTo{0.0f};
  float Distance = 0.0f;
};
