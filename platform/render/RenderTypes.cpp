#include "platform/render/RenderTypes.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/MeshBounds.h"
#include "platform/render/Billboard.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Curve.h"
#include "platform/render/FlickSandbox.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PathRibbon.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/storage/EnumNames.h"

namespace platform {

void RegisterRenderTypes() {
  TypeRegistry::Register<Camera>();
  TypeRegistry::Register<Light>();
  TypeRegistry::Register<MeshRenderer>();
  TypeRegistry::Register<LineRenderer>();
  TypeRegistry::Register<ParticleSystem>()
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Clear", &ParticleSystem::Clear);
  // Stop takes an argument; the registry's operations take none.
  TypeRegistry::Register<ParticleSystem>().operations["Stop"] = [](Component& c) {
    static_cast<ParticleSystem&>(c).Stop();
  };
  TypeRegistry::Register<PostProcessing>();
  TypeRegistry::Register<BlobShadow>();
  TypeRegistry::Register<FlickSandboxController>();
  TypeRegistry::Register<VirtualCamera>();
  TypeRegistry::Register<ShotSelector>();
  TypeRegistry::Register<FollowOffset>();
  TypeRegistry::Register<PerlinNoise>();
  TypeRegistry::Register<PathRibbon>();
  TypeRegistry::Register<Billboard>();
  RegisterCurveWrapModeNames();
  // Material files name or number these; a number that is no kind is refused with its file.
  EnumNames::Register("Material", "Shader", {"Lit", "Unlit", "SkyGradient", "SkyTexture"});
  EnumNames::Register("Material", "Blend", {"Opaque", "Transparent", "Additive"});

  SetMeshBoundsProvider([](const SceneObject& object) -> std::optional<Bounds> {
    if (const MeshRenderer* r = object.GetComponent<MeshRenderer>()) return r->LocalBounds();
    return std::nullopt;
  });
}

}  // namespace platform
