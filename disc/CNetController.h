#pragma once
// The aim net: the three lines drawn while a disc is aimed — the pull (force) line from the disc
// to the drag point, the aim line along the launch direction, and the target line between the
// other discs, which the thrown disc must cross.
#include <memory>
#include <vector>

#include "disc/CLineRenderer.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Curve.h"

using DiscList = std::vector<platform::Ref<platform::SceneObject>>;

class CNetController : public platform::Component {
  DP_COMPONENT(CNetController)

  platform::Ref<CLineRenderer> TargetLineRenderer;
  platform::Ref<CLineRenderer> AimLineRenderer;
  platform::Ref<CLineRenderer> ForceLineRenderer;
  platform::Ref<CLineRenderer> StopMarkerRenderer;  // a ring where the aimed throw will stop
  float StopMarkerRadiusMeter = 0.45f;              // the disc's own footprint
  platform::Curve AnimationCurve;  // width profile of the pull line
  static inline platform::Ref<CNetController> NetControllerInstance;
  // The discs: the level processor's own list, shared.
  std::shared_ptr<DiscList> AllNodeObjects;
  bool IsInit = false;

  template <class V>
  void Visit(V& v) {
    v("TargetLineRenderer", TargetLineRenderer);
    v("AimLineRenderer", AimLineRenderer);
    v("ForceLineRenderer", ForceLineRenderer);
    v("StopMarkerRenderer", StopMarkerRenderer);
    v("StopMarkerRadiusMeter", StopMarkerRadiusMeter);
    v("AnimationCurve", AnimationCurve);
  }

  void Awake() override { NetControllerInstance = this; }
  void Start() override;
  void Update() override;

  void SetAllNodeObjects(std::shared_ptr<DiscList> node_list) { AllNodeObjects = std::move(node_list); }
  void DrawNetBetweenNodesExpectSelectedNode(platform::SceneObject* selected_node);
  void DrawAimNet(Vec3 from, Vec3 to);
  void DrawForceNet(Vec3 from, Vec3 to);
  void DrawStopMarker(Vec3 center);
  void HideStopMarker();
  // The power cue: 0 (the shortest pull that throws) .. 1 (full power) widens the pull and aim
  // lines and warms the stop marker from gold to red.
  void SetAimPower(float power01);
  void ClearAllNets();
  // The pull, the aim and the stop marker, keeping the line between the other discs (it stays
  // through the slide for the crossing cue).
  void ClearAimNets();
  // The crossing cue: the line between the other discs flashes (wide and bright, fading back).
  void FlashTargetLine();
  bool IsTargetLineFlashing() const { return FlashLeftSec > 0.0f; }
  static constexpr float kFlashSec = 0.45f;
  void SetActiveLineRenderers(bool val);

 private:
  std::vector<Vec3> TargetPoints;  // reused each frame of aiming
  std::vector<Vec3> RingPoints;    // the stop marker's, reused
  float AimPower = 1.0f;  // full power draws the authored widths
  float FlashLeftSec = 0.0f;
  Rgba TargetLineColor{0.2f, 0.83f, 0.6f, 0.94f};  // as authored, read at the start
};
