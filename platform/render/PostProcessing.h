#pragma once
// Full-screen effects on the camera it sits beside, each a switch and an amount. The renderer
// applies the component on the main camera's object (an enabled one); a camera without one draws
// its image as it is.
//   Blur            amount 0..1: a soft blur of the whole picture (1 is about 1 % of the height)
//   MotionBlur      amount 0..1: how much of the previous frames stays in the picture
//   LensDistortion  amount -1..1: positive bulges the centre out (barrel), negative pinches it
//   Bloom           intensity >= 0 and threshold 0..1: bright parts glow
//   ColorLookup     amount 0..1 and a texture in Textures: a colour grade, a strip of N slices of
//                   N x N (N * N wide, N high), blue growing slice by slice, red across, green up
//   Vignette        amount 0..1: darkened corners
// Amounts outside their range are clamped when drawn.
#include <string>

#include "platform/core/Component.h"

namespace platform {

class PostProcessing final : public Component {
  DP_COMPONENT(PostProcessing)

  bool BlurEnabled = false;
  float BlurAmount = 0.0f;
  bool MotionBlurEnabled = false;
  float MotionBlurAmount = 0.0f;
  bool LensDistortionEnabled = false;
  float LensDistortionAmount = 0.0f;
  bool BloomEnabled = false;
  float BloomIntensity = 0.6f;
  float BloomThreshold = 0.8f;
  bool ColorLookupEnabled = false;
  float ColorLookupAmount = 1.0f;
  std::string ColorLookupTexture;
  bool VignetteEnabled = false;
  float VignetteAmount = 0.3f;

  template <class V>
  void Visit(V& v) {
    v("BlurEnabled", BlurEnabled);
    v("BlurAmount", BlurAmount);
    v("MotionBlurEnabled", MotionBlurEnabled);
    v("MotionBlurAmount", MotionBlurAmount);
    v("LensDistortionEnabled", LensDistortionEnabled);
    v("LensDistortionAmount", LensDistortionAmount);
    v("BloomEnabled", BloomEnabled);
    v("BloomIntensity", BloomIntensity);
    v("BloomThreshold", BloomThreshold);
    v("ColorLookupEnabled", ColorLookupEnabled);
    v("ColorLookupAmount", ColorLookupAmount);
    v("ColorLookupTexture", ColorLookupTexture);
    v("VignetteEnabled", VignetteEnabled);
    v("VignetteAmount", VignetteAmount);
  }

  // Whether any effect would change the picture.
  bool AnyActive() const;
};

}  // namespace platform
