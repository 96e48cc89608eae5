#pragma once
// Lens distortion that fades in to EffectAmount, holds, and fades out from it, on the main
// camera's post-processing. The fade-out always starts from the full amount.
#include "platform/core/Object.h"
#include "platform/render/PostProcessing.h"
#include "services/CEffectBase.h"

class CLensDistortionEffect final : public CEffectBase {
  DP_COMPONENT(CLensDistortionEffect)
 public:
  float EffectAmount = 0.0f;
  // The post-processing of the main camera, looked up at start.
  platform::Ref<platform::PostProcessing> mPostProcessingEffect;
  // The amount last set by a fade.
  float CurrVal = 0.0f;

  template <class V>
  void Visit(V& v) {
    VisitEffect(v);
    v("EffectAmount", EffectAmount);
  }

  void Start() override;
  void OnDestroy() override;
  void Init() override;
  void Fadein(float percent) override;
  void SteadyStateUpdate(float elp_time_sec) override;
  void Fadeout(float percent) override;
  void End() override;

 private:
  void SetAmount(float amount);
  bool ReportedNoPostProcessing = false;
};
