/*
 * Holds the percentage a segment should show apart from the fill it shows now. Setters only store
 * values, and Update moves the ramp and the image toward them. It also keeps a count of spotted
 * items against an expected number, which does not affect the fill.
 */
#pragma once
// One segment of the staged progress bar: a fill that moves smoothly toward its percentage.
#include <cstdint>

#include "foundation/CRampGeneric.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

class CStagedUIItem : public platform::Component {
  DP_COMPONENT(CStagedUIItem)

  Rgba InCompletedColor{0.5f, 0.5f, 0.5f, 1.0f};
  Rgba CompletedColor{0.0f, 1.0f, 0.0f, 1.0f};  // no operation applies it
  platform::Ref<platform::ui::Image> FillingImage;

  template <class V>
  void Visit(V& v) {
    v("InCompletedColor", InCompletedColor);
    v("CompletedColor", CompletedColor);
    v("FillingImage", FillingImage);
  }

  void Start() override;
  void Update() override { IncreaseFillingImageAmount(); }

  void OnStageInCompleted();
  void OnStageCompleted() {}
  void IncreaseFillingImageAmount();
  void SetStageToText(int stage_number);
  void SetStageItemCount(int val) { StageItemCount = val; }
  void IncreaseSpottedItemCount(int val) { SpottedItemCount += val; }
  // True only on an exact match: 3 spotted of 3 is complete, 2 of 3 is not.
  bool IsAllItemSpotted() const { return StageItemCount == SpottedItemCount; }
  void SetProgressPercentStaged(float val) { ProgressPercent = val; }
  float GetProgressPercent() const { return ProgressPercent; }

 private:
  int32_t StageItemCount = 0;
  int32_t SpottedItemCount = 0;
  // In percent, 0 to 100, and not clamped when set.
  float ProgressPercent = 0.0f;
  CRampGeneric ProgressRamp;
  // Becomes true at the end of Start; until then updates leave the fill alone.
  bool RampMade = false;
};
