/*
 * Drives the distortion amount on the main camera's post-processing through a fade in, a hold and
 * a fade out. Init switches the setting on, and End zeroes it and switches it off. Between them
 * both fades store their amount in CurrVal, which the hold writes again.
 */
#include "services/CLensDistortionEffect.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace {
platform::PostProcessing* MainCameraPostProcessing() {
  platform::Camera* cam = platform::Camera::Main();
  return cam ? cam->GetSceneObject().GetComponent<platform::PostProcessing>() : nullptr;
}
}  // namespace

void CLensDistortionEffect::Start() { mPostProcessingEffect = MainCameraPostProcessing(); }

// An exact zero means nothing is being shown, so only then is the setting switched off; a non-zero
// amount leaves it on.
void CLensDistortionEffect::OnDestroy() {
  platform::PostProcessing* pp = mPostProcessingEffect.Get();
  if (pp != nullptr && pp->LensDistortionAmount == 0.0f) pp->LensDistortionEnabled = false;
}

void CLensDistortionEffect::SetAmount(float amount) {
  CurrVal = amount;
  if (platform::PostProcessing* pp = mPostProcessingEffect.Get()) pp->LensDistortionAmount = CurrVal;
}

void CLensDistortionEffect::Init() {
  // An effect whose own object is inactive has had no start: look now.
  if (!mPostProcessingEffect) mPostProcessingEffect = MainCameraPostProcessing();
  platform::PostProcessing* pp = mPostProcessingEffect.Get();
  if (pp == nullptr) {
    // Without the component the effect runs its cycle and shows nothing.
    if (!ReportedNoPostProcessing) {
      ReportedNoPostProcessing = true;
      platform::Log::DiagWarning("CLensDistortionEffect on '" + GetSceneObject().Path() +
                                 "': the main camera has no PostProcessing; the effect shows nothing");
    }
    return;
  }
  pp->LensDistortionEnabled = true;
}

void CLensDistortionEffect::Fadein(float percent) { SetAmount(EffectAmount * percent * 0.01f); }

// Rewriting the stored amount undoes a change made elsewhere during the hold.
void CLensDistortionEffect::SteadyStateUpdate(float) {
  if (platform::PostProcessing* pp = mPostProcessingEffect.Get()) pp->LensDistortionAmount = CurrVal;
}

// With EffectAmount 40, percent 25 gives 0.75 * 40 = 30; a last step of 102 gives about -0.8,
// which End then replaces with 0.
void CLensDistortionEffect::Fadeout(float percent) { SetAmount((1.0f - percent * 0.01f) * EffectAmount); }

void CLensDistortionEffect::End() {
  if (platform::PostProcessing* pp = mPostProcessingEffect.Get()) {
    pp->LensDistortionAmount = 0.0f;
    pp->LensDistortionEnabled = false;
  }
}
