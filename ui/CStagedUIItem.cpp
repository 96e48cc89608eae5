/*
 * Drives the fill of one stage segment. Start prepares the image and the ramp, and each update
 * then moves the fill toward the stored percentage.
 */
#include "ui/CStagedUIItem.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void CStagedUIItem::Start() {
  // The fill amount shows only on an image of the Filled type, so the type is set here whatever
  // the image was given before.
  if (platform::ui::Image* fill = FillingImage.Get()) {
    fill->SetType(platform::ui::ImageType::Filled);
    fill->SetFillMethod(platform::ui::ImageFillMethod::Horizontal);
  }
  ProgressRamp = CRampGeneric();
  ProgressRamp.SetRampRate(2.0f);
  ProgressRamp.Start(0.0f);
  RampMade = true;
}

void CStagedUIItem::OnStageInCompleted() {
  if (platform::ui::Image* image = GetSceneObject().GetComponent<platform::ui::Image>()) {
    image->SetColor(InCompletedColor);
  } else {
    platform::Log::Warning("There isn't Image Component.Add Image Component");
  }
}

void CStagedUIItem::IncreaseFillingImageAmount() {
  if (!RampMade) return;  // the ramp is made before the first frame
  // Percent becomes a fraction: 75 gives a target of 0.75. The target is renewed on each call, so
  // a changed percentage takes effect at the next update.
  ProgressRamp.SetTargetVal(ProgressPercent * 0.01f);
  const float value = ProgressRamp.Update();
  if (platform::ui::Image* fill = FillingImage.Get()) fill->SetFillAmount(value);
}

void CStagedUIItem::SetStageToText(int stage_number) {
  if (platform::ui::Text* t = GetSceneObject().GetComponentInChildren<platform::ui::Text>())
    t->SetText("Stage " + std::to_string(stage_number));
}
