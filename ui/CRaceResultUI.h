#pragma once
// A result list: one row per racer (place, flag, name, score, medals), rows unfolding one after
// another while the list fades in. Rows come from the object pool and go back through its destroy.
// While the widget is enabled, ToggleOffObjects are hidden.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/IRaceResultUI.h"

class CRaceResultUI final : public platform::Component, public IRaceResultUI {
  DP_COMPONENT(CRaceResultUI)
 public:
  // Faded in when the list is shown.
  platform::Ref<platform::ui::CanvasGroup> RaceResultCanvasGoup;
  // Parent of the rows.
  platform::Ref<platform::ui::RectTransform> Content;
  // Template of one row, carrying a CRaceResultItem.
  platform::Ref<platform::SceneObject> RaceResultItem;
  // Hidden whenever the list is shown or hidden.
  platform::Ref<platform::SceneObject> Position;
  std::vector<platform::Ref<platform::SceneObject>> ToggleOffObjects;

  template <class V>
  void Visit(V& v) {
    v("RaceResultCanvasGoup", RaceResultCanvasGoup);
    v("Content", Content);
    v("RaceResultItem", RaceResultItem);
    v("Position", Position);
    v("ToggleOffObjects", ToggleOffObjects);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void ShowRaceResultUI(const std::vector<CRacerResult>& results) override;
  void HideRaceResultUI() override;

  // The rows shown now.
  const std::vector<platform::Ref<platform::SceneObject>>& Rows() const { return RaceResultItems; }

 private:
  platform::Routine CrFadeIn();

  // The widget's own object.
  platform::Ref<platform::SceneObject> RaceResultUI;
  std::vector<platform::Ref<platform::SceneObject>> RaceResultItems;
  platform::RoutineHandle FadeRoutine;
  float FadeTime = 0.0f;
  bool ReportedNoTemplate = false;
};
