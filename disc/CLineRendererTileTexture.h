#pragma once
// Keeps a repeating texture on a line at a constant pattern length however long the line is.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

class CLineRendererTileTexture : public platform::Component {
  DP_COMPONENT(CLineRendererTileTexture)

  float LineWidth = 1.0f;  // metres of line over which the texture repeats once
  platform::Ref<platform::LineRenderer> m_LineRenderer;
  std::shared_ptr<platform::Material> LineMaterial;  // the line's own material instance

  template <class V>
  void Visit(V& v) {
    v("LineWidth", LineWidth);
  }

  void Start() override;
  void Update() override;
  void SetTiling(float length);

 private:
  bool ReportedBadWidth = false;
};
