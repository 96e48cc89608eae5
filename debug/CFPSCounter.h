#pragma once
// A development aid: the frame rate, averaged over the last few frames, in an interface text,
// refreshed every few frames. Left Command + left Shift + F hides or shows it.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

class CFPSCounter final : public platform::Component {
  DP_COMPONENT(CFPSCounter)
 public:
  platform::Ref<platform::ui::Text> FPSText;
  // When true the text is hidden.
  bool ForceFPSTextOff = false;
  // How many recent samples are averaged.
  int32_t SampleCountFPSAveraging = 10;
  // The text is refreshed every this many frames.
  int32_t DisplayDownSample = 10;
  // Recent per-frame rates, oldest first.
  std::vector<float> FrameRateHit;
  int32_t Counter = 0;
  // Game time of the last release of the primary pointer.
  float ReferenceTime = 0.0f;
  // Frames with more than four touches.
  int32_t TapInputCounter = 0;

  template <class V>
  void Visit(V& v) {
    v("FPSText", FPSText);
    v("ForceFPSTextOff", ForceFPSTextOff);
    v("SampleCountFPSAveraging", SampleCountFPSAveraging);
    v("DisplayDownSample", DisplayDownSample);
  }

  void Start() override;
  void Update() override;

 private:
  bool TextShown() const;
  void ShowText(bool shown);
};
