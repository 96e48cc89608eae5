#include "motion/CTextureOffsetAnimation.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

void CTextureOffsetAnimation::Start() {
  if (platform::Renderer* r = GetSceneObject().GetComponent<platform::Renderer>()) {
    r->GetMaterial();  // its own instance, so others sharing the material do not scroll
    m_Material = r->SharedMaterial();
  }
}

void CTextureOffsetAnimation::Update() {
  if (!m_Material) return;
  m_Material->SetMainTextureOffset(m_Material->MainTextureOffset() + OffsetPerSec * platform::Time::Now());
}
