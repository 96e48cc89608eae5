#pragma once
// The live scene behind the main menu: a small course with its discs, coins and goal post, seen
// through a virtual camera that drifts slowly over it. Its stage is shown exactly while the
// menu panel is, so the stage's camera (of a higher priority than a level's) holds the view in
// the menu and, once play starts, the level's rig takes over with the brain's blend.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CMenuBackdrop : public platform::Component {
  DP_COMPONENT(CMenuBackdrop)

  platform::Ref<platform::SceneObject> MenuPanel;  // the main menu; the stage follows its visibility
  platform::Ref<platform::SceneObject> Stage;      // the course, its camera and its lights

  template <class V>
  void Visit(V& v) {
    v("MenuPanel", MenuPanel);
    v("Stage", Stage);
  }

  void Start() override { Follow(); }
  void LateUpdate() override { Follow(); }

 private:
  void Follow();
};

// Moves its object (a camera's follow target) to and fro along a gentle path and turns it a
// little, so a virtual camera bound to its heading glides around the scene. Game time drives it,
// so a run with a fixed step sees the same views.
class CMenuCameraDrift : public platform::Component {
  DP_COMPONENT(CMenuCameraDrift)

  Vec3 Travel{0.0f, 0.0f, 6.0f};  // metres from the start to the far end of the path
  float Sway = 1.2f;              // metres to each side
  float TurnDeg = 18.0f;          // heading swings this far each way
  float PeriodSec = 24.0f;        // one way and back

  template <class V>
  void Visit(V& v) {
    v("Travel", Travel);
    v("Sway", Sway);
    v("TurnDeg", TurnDeg);
    v("PeriodSec", PeriodSec);
  }

  void Start() override;
  void Update() override;

 private:
  void Place();
  Vec3 origin_{0.0f};
  float time_ = 0.0f;
};
