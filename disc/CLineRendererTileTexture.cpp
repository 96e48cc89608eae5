#include "disc/CLineRendererTileTexture.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void CLineRendererTileTexture::Start() {
  m_LineRenderer = GetSceneObject().GetComponent<platform::LineRenderer>();
  if (platform::LineRenderer* line = m_LineRenderer.Get()) {
    line->GetMaterial();  // makes the line's own instance, so other lines keep their tiling
    LineMaterial = line->SharedMaterial();
  }
}

void CLineRendererTileTexture::Update() {
  platform::LineRenderer* line = m_LineRenderer.Get();
  if (!line || line->PositionCount() < 1) return;
  SetTiling(glm::distance(line->GetPosition(0), line->GetPosition(1)));
}

void CLineRendererTileTexture::SetTiling(float length) {
  if (!LineMaterial) return;
  if (!(LineWidth > 0.0f) || !std::isfinite(LineWidth)) {
    // A pattern length of zero would give an infinite tiling; the texture is left as it is.
    if (!ReportedBadWidth) {
      ReportedBadWidth = true;
      ReportAuthoredField("CLineRendererTileTexture.LineWidth",
                          platform::NumberText(LineWidth) + " is not a length; the tiling is left as it is");
    }
    return;
  }
  LineMaterial->SetMainTextureScale({length / LineWidth, 1.0f});
  const float r = std::fmod(-length / LineWidth, 2.0f);
  LineMaterial->SetMainTextureOffset({r * 0.5f - 0.5f, 0.0f});
}
