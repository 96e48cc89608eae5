#include "motion/CNavigationInput.h"

#include <cmath>

#include <glm/common.hpp>

#include "foundation/CMath.h"
#include "foundation/CTime.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"

void CNavigationInput::Start() {
  SpeedRamp.SetRampRateAccel(Acceleration);
  SpeedRamp.SetRampRateDecel(Deceleration);
  HeadingRamp.SetRampRateAccel(MaxAngularSpeed);
  HeadingRamp.SetRampRateDecel(MaxAngularSpeed);
  for (CRampAccelDecel* r : {&SpeedRamp, &HeadingRamp}) {
    r->SetTargetVal(0.0f);
    r->Start(0.0f);
  }
}

void CNavigationInput::Update() {
  const float dt = CTime::GetInstance().GetDeltaTime();
  if (KeyboardEn) KeyboardInput(dt);
  if (JoystickEn) JoystickInput();
}

void CNavigationInput::KeyboardInput(float dt) {
  using platform::Input;
  using platform::Key;
  const Vec3 up{0.0f, 1.0f, 0.0f};
  if (Input::GetKey(Key::D)) {
    GetTransform().Rotate(up, MaxAngularSpeed * dt, platform::Space::Self);
  } else if (Input::GetKey(Key::A)) {
    GetTransform().Rotate(up, -MaxAngularSpeed * dt, platform::Space::Self);
  } else if (Input::GetKey(Key::W)) {
    CurrSpeed = CMath::LimitValLowerUpper(CurrSpeed + Acceleration * dt, 0.0f, MaxSpeedMetersPerSec);
  } else if (Input::GetKey(Key::S)) {
    CurrSpeed = CMath::LimitValLowerUpper(CurrSpeed - Deceleration * dt, 0.0f, MaxSpeedMetersPerSec);
  }
}

void CNavigationInput::JoystickInput() {
  DeltaSpeed = 0.0f;
  // Without a joystick there is nothing to read.
  const platform::ui::Joystick* stick = mJoystick.Get();
  if (!stick) return;
  const float vertical = stick->Vertical();
  const float horizontal = stick->Horizontal();
  if (CMath::IsZero(vertical)) return;
  const float m = std::sqrt(vertical * vertical + horizontal * horizontal);
  const float f = glm::clamp(m, 0.0f, 1.0f);
  if (vertical > 0.0f) {
    DeltaSpeed = EnableJoystickSpeedUp ? glm::mix(0.0f, 5.0f, f) : 0.0f;
  } else {
    DeltaSpeed = EnableJoystickSlowDown ? glm::mix(0.0f, -10.0f, f) * std::abs(vertical) : 0.0f;
  }
}
