#pragma once
// A polyline through points, drawn as a ribbon. Its width at a fraction t of the length is
//   lerp(StartWidth, EndWidth, t) * WidthCurve(t)
// (an empty curve is 1), so an authored width profile keeps its shape while the widths set its
// scale. The texture runs along the line: u goes 0..1 over the whole length (Stretch) or one
// repeat per metre (Tile), then the material's main texture scale and offset apply; v crosses it.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Curve.h"
#include "platform/render/LiveSet.h"
#include "platform/render/Renderer.h"

namespace platform {

// View: the ribbon turns to face the camera. Flat: it lies in the plane of the object's x and z
// axes (on the ground for an object that is not rotated), seen best from above.
enum class LineAlignment { View = 0, Flat = 1 };
enum class LineTextureMode { Stretch = 0, Tile = 1 };

class LineRenderer final : public Renderer {
  DP_COMPONENT(LineRenderer)

  ~LineRenderer() override;

  int PositionCount() const { return static_cast<int>(Positions.size()); }
  // New points start at the last point (or the origin); a count of 0 draws nothing. A negative
  // count is 0.
  void SetPositionCount(int count);
  // Throws std::out_of_range for an index outside 0..count-1.
  void SetPosition(int index, glm::vec3 position);
  // Point `index`; at or past the count the last point, and the origin when there is none.
  glm::vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<glm::vec3>& points);

  // The width at fraction t (0..1) of the length.
  float WidthAt(float t) const;
  Bounds WorldBounds() const override;

  std::vector<glm::vec3> Positions;
  float StartWidth = 0.1f;  // metres
  float EndWidth = 0.1f;
  Curve WidthCurve;
  glm::vec4 StartColor{1.0f};
  glm::vec4 EndColor{1.0f};
  // Points are world positions; otherwise they are in the object's space and move with it.
  bool UseWorldSpace = true;
  LineAlignment Alignment = LineAlignment::View;
  LineTextureMode TextureMode = LineTextureMode::Stretch;

  template <class V>
  void Visit(V& v) {
    v("Positions", Positions);
    v("StartWidth", StartWidth);
    v("EndWidth", EndWidth);
    v("WidthCurve", WidthCurve);
    v("StartColor", StartColor);
    v("EndColor", EndColor);
    v("UseWorldSpace", UseWorldSpace);
    v("Alignment", Alignment);
    v("TextureMode", TextureMode);
    VisitRenderer(v);
  }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  friend class LiveSet<LineRenderer>;
  LiveSlot live_slot_;
};

}  // namespace platform
