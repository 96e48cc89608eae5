/*
 * Walks the live mesh, line and particle components of one world to fill the frame's stats, then
 * runs the overlay layers against a canvas whose methods have empty bodies.
 */
#include "platform/render/null/NullRenderSystem.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {
class DroppingCanvas final : public OverlayCanvas {
 public:
  void DrawTriangles(const OverlayVertex*, size_t, const uint32_t*, size_t, const Texture*) override {}
  void DrawTriangles(const OverlayVertex*, size_t, const uint32_t*, size_t, const OverlayImage&) override {}
  void SetClip(std::optional<ScreenRect>) override {}
};
}  // namespace

NullRenderSystem::NullRenderSystem(const std::string& why) { description_ = "null renderer (" + why + ")"; }

void NullRenderSystem::DrawFrame(World& world) {
  // The loops below only add, so without this reset the counts would pile up from frame to frame.
  stats_ = RenderStats{};
  for (MeshRenderer* r : LiveSet<MeshRenderer>::Items())
    if (&r->GetWorld() == &world && r->GetMesh()) ++stats_.objects;
  for (LineRenderer* l : LiveSet<LineRenderer>::Items())
    if (&l->GetWorld() == &world && l->PositionCount() >= 2) ++stats_.lines;
  // Sums particles rather than systems: two systems holding 30 and 12 add 42.
  for (ParticleSystem* p : LiveSet<ParticleSystem>::Items())
    if (&p->GetWorld() == &world) stats_.particles += p->ParticleCount();
  DroppingCanvas canvas;
  for (OverlayLayer* layer : Overlays()) layer->DrawOverlay(canvas);
}

}  // namespace platform
