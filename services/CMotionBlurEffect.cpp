/*
 * Takes the blur setting of the main camera's post-processing from off to a full amount and back.
 * The component is looked up at Start or, failing that, in Init, and is kept once found; the later
 * steps check the reference and leave the screen alone when it is empty. Both fades only compute
 * an amount and leave storing and writing it to SetAmount.
 */
#include "services/CMotionBlurEffect.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace {
platform::PostProcessing* MainCameraPostProcessing() {
  platform::Camera* cam = platform::Camera::Main();
  return cam ? cam->GetSceneObject().GetComponent<platform::PostProcessing>() : nullptr;
}
}  // namespace

void CMotionBlurEffect::Start() { mPostProcessingEffect = MainCameraPostProcessing(); }

void CMotionBlurEffect::OnDestroy() {
  platform::PostProcessing* pp = mPostProcessingEffect.Get();
  if (pp != nullptr && pp->MotionBlurAmount == 0.0f) pp->MotionBlurEnabled = false;
}

// CurrBlur follows the fade even when there is no component to write to.
void CMotionBlurEffect::SetAmount(float amount) {
  CurrBlur = amount;
  if (platform::PostProcessing* pp = mPostProcessingEffect.Get()) pp->MotionBlurAmount = CurrBlur;
}

void CMotionBlurEffect::Init() {
  // An effect whose own object is inactive has had no start: look now.
  if (!mPostProcessingEffect) mPostProcessingEffect = MainCameraPostProcessing();
  platform::PostProcessing* pp = mPostProcessingEffect.Get();
  if (pp == nullptr) {
    // Without the component the effect runs its cycle and shows nothing.
    if (!ReportedNoPostProcessing) {
      ReportedNoPostProcessing = true;
      platform::Log::DiagWarning("CMotionBlurEffect on '" + GetSceneObject().Path() +
                                 "': the main camera has no PostProcessing; the effect shows nothing");
    }
    return;
  }
  pp->MotionBlurEnabled = true;
}

// With BlurAmount 0.8, percent 50 gives 0.8 * 50 * 0.01 = 0.4.
void CMotionBlurEffect::Fadein(float percent) { SetAmount(BlurAmount * percent * 0.01f); }

void CMotionBlurEffect::SteadyStateUpdate(float) {
  if (platform::PostProcessing* pp = mPostProcessingEffect.Get()) pp->MotionBlurAmount = CurrBlur;
}

void CMotionBlurEffect::Fadeout(float percent) { SetAmount((1.0f - percent * 0.01f) * BlurAmount); }

// Zeroing the amount here also lets OnDestroy, which tests for exactly 0, switch the setting off.
void CMotionBlurEffect::End() {
  if (platform::PostProcessing* pp = mPostProcessingEffect.Get()) {
    pp->MotionBlurAmount = 0.0f;
    pp->MotionBlurEnabled = false;
  }
}
