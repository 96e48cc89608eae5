/*
 * Throws a physics cube at each press and, once the timer restarted by StartLevel has passed ten
 * seconds, hands a random win or fail to the game manager from RunLevel.
 */
#include "app/CProductSpecificLevelProcessor.h"

#include "app/CGameManagerBase.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Primitives.h"

void CProductSpecificLevelProcessor::OnMouseDownStart() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) {
    platform::Log::DiagWarning("CProductSpecificLevelProcessor: no main camera to throw a cube from");
    return;
  }
  const platform::Transform& ct = cam->GetTransform();
  platform::SceneObject& cube = platform::CreatePrimitive(GetWorld(), platform::PrimitiveType::Cube);
  // The cube appears 3 units along the camera's forward axis but flies along the pointer's ray, so
  // the two directions differ when the pointer is off centre.
  cube.GetTransform().SetPosition(ct.Position() + ct.Forward() * 3.0f);
  auto& body = cube.AddComponent<platform::RigidBody>();
  const platform::Ray ray = cam->ScreenPointToRay(platform::Input::PointerPosition());
  body.SetVelocity(ray.direction * static_cast<float>(platform::Random::RangeInt(10, 50)));
}

void CProductSpecificLevelProcessor::RunLevel() {
  if (Timer.Tock() <= 10.0f) return;
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (!gm) return;
  // A draw of exactly 0.5 counts as a win.
  gm->SetEndGameState(platform::Random::Value() <= 0.5f ? EEndGameState::Win : EEndGameState::Fail);
}
