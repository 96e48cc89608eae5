#pragma once
// Keyboard or on-screen-joystick driving: D and A turn the object about the vertical in its own
// axes at MaxAngularSpeed, W and S raise and lower a speed that others read (GetSpeedMetersPerSec)
// within 0..MaxSpeedMetersPerSec; the joystick's vertical axis gives a speed change (DeltaSpeed)
// when speeding up or slowing down is switched on. It moves nothing by itself.
#include "foundation/CRampAccelDecel.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Joystick.h"

class CNavigationInput final : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CNavigationInput)

  float MaxSpeedMetersPerSec = 50.0f;
  float MaxAngularSpeed = 120.0f;  // degrees per second
  bool KeyboardEn = true;
  bool JoystickEn = false;
  float CurrSpeed = 0.0f;
  float CurrHeadingDeg = 0.0f;
  float Acceleration = 10.0f;
  float Deceleration = 30.0f;
  float TargetSpeed = 0.0f;
  float TargetHeadingDeg = 0.0f;
  platform::Ref<platform::ui::Joystick> mJoystick;
  float DeltaSpeed = 0.0f;
  bool EnableJoystickSpeedUp = false;
  bool EnableJoystickSlowDown = false;
  CRampAccelDecel SpeedRamp;
  CRampAccelDecel HeadingRamp;

  template <class V>
  void Visit(V& v) {
    v("MaxSpeedMetersPerSec", MaxSpeedMetersPerSec);
    v("MaxAngularSpeed", MaxAngularSpeed);
    v("KeyboardEn", KeyboardEn);
    v("JoystickEn", JoystickEn);
    v("Acceleration", Acceleration);
    v("Deceleration", Deceleration);
    v("mJoystick", mJoystick);
    v("EnableJoystickSpeedUp", EnableJoystickSpeedUp);
    v("EnableJoystickSlowDown", EnableJoystickSlowDown);
  }

  void Start() override;
  void Update() override;

  void SetSpeed(float val) { CurrSpeed = val; }
  float GetSpeedMetersPerSec() const { return CurrSpeed; }
  void SetTargetSpeed(float val) { TargetSpeed = val; }

  // Driven by a player: where it will be cannot be told.
  bool ForecastWorldPose(float, Vec3&, glm::quat&) const override { return false; }

 private:
  void KeyboardInput(float dt);
  void JoystickInput();
};
