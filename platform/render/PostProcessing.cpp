/*
 * Pairs each effect's switch with its amount: lens distortion counts at either sign, and a colour
 * lookup also needs a texture name.
 */
#include "platform/render/PostProcessing.h"

namespace platform {

bool PostProcessing::AnyActive() const {
  return (BlurEnabled && BlurAmount > 0.0f) || (MotionBlurEnabled && MotionBlurAmount > 0.0f) ||
         (LensDistortionEnabled && LensDistortionAmount != 0.0f) || (BloomEnabled && BloomIntensity > 0.0f) ||
         (ColorLookupEnabled && ColorLookupAmount > 0.0f && !ColorLookupTexture.empty()) ||
         (VignetteEnabled && VignetteAmount > 0.0f);
}

}  // namespace platform
