#include "platform/render/Billboard.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace platform {

void Billboard::Face() {
  Camera* cam = Camera::Main(GetWorld());
  if (!cam) return;
  GetTransform().SetRotation(cam->GetTransform().Rotation());
}

}  // namespace platform
