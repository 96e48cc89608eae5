#include "disc/CDiscSkin.h"

#include "app/CUserPersistentData.h"
#include "platform/core/SceneObject.h"

Rgba CDiscSkin::Lighter(Rgba color, float amount) {
  return {color.r + (1.0f - color.r) * amount, color.g + (1.0f - color.g) * amount,
          color.b + (1.0f - color.b) * amount, color.a};
}

void CDiscSkin::Dress() {
  CSkinCatalog* catalog = Catalog.Get();
  CUserPersistentData* data = CUserPersistentData::Instance.Get();
  if (catalog == nullptr || data == nullptr) return;
  Skin = catalog->WornSkin(*data);
  const Rgba tint = catalog->Color(Skin);
  CurrentTint = tint;
  if (platform::MeshRenderer* body = Body.Get()) body->GetMaterial().SetColor(tint);
  if (platform::MeshRenderer* ring = Ring.Get()) {
    Rgba light = Lighter(tint, 0.45f);
    light.a = ring->SharedMaterial() ? ring->SharedMaterial()->Color().a : 0.9f;
    ring->GetMaterial().SetColor(light);
  }
  if (platform::MeshRenderer* face = Face.Get()) {
    if (std::shared_ptr<platform::Texture> picture = catalog->Picture(Skin)) {
      face->GetMaterial().SetMainTexture(picture);
      face->GetSceneObject().SetActive(true);
    }
  }
}
