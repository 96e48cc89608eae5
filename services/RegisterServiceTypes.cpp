#include "services/RegisterServiceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "services/CAudioPlayer.h"
#include "services/CAudioSourceHolder.h"
#include "services/CCameraShaker.h"
#include "services/CEffectBase.h"
#include "services/CEffectManager.h"
#include "services/CEffectManagerBase.h"
#include "services/CEffectRunner.h"
#include "services/CFeverShaker.h"
#include "services/CLensDistortionEffect.h"
#include "services/CMotionBlurEffect.h"
#include "services/CNativeHapticImplementor.h"
#include "services/CSoundManager.h"
#include "services/CVibrationManager.h"
// Camera movers.
#include "services/CCamMover.h"
#include "services/CThirdPersonCam.h"

void RegisterServiceTypes() {
  using platform::TypeRegistry;
  TypeRegistry::Register<CVibrationManager>();
  TypeRegistry::Register<CNativeHapticImplementor>();
  TypeRegistry::Register<CCameraShaker>();
  TypeRegistry::Register<CFeverShaker>();
  // Registered before the effects, so they inherit these operations.
  TypeRegistry::Register<CEffectBase>()
      .Operation("StartEffect", &CEffectBase::StartEffect)
      .Operation("StopEffect", &CEffectBase::StopEffect);
  TypeRegistry::Register<CLensDistortionEffect>();
  TypeRegistry::Register<CMotionBlurEffect>();
  TypeRegistry::Register<CEffectRunner>().Operation("Reset", &CEffectRunner::Reset);
  TypeRegistry::Register<CEffectManagerBase>();
  TypeRegistry::Register<CEffectManager>();
  TypeRegistry::Register<CAudioPlayer>();
  TypeRegistry::Register<CAudioSourceHolder>().Operation("Stop", &CAudioSourceHolder::Stop);
  TypeRegistry::Register<CSoundManager>();
  // Camera movers.
  TypeRegistry::Register<CCamMover>().Operation("Reset", &CCamMover::Reset);
  TypeRegistry::Register<CThirdPersonCam>()
      .Operation("StartPositiveDeltaMovement", &CThirdPersonCam::StartPositiveDeltaMovement)
      .Operation("StartNegativeDeltaMovement", &CThirdPersonCam::StartNegativeDeltaMovement);
}
