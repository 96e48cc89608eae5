#pragma once
// The interface's turn in the frame, and its overlay layer in the renderer.
//
// Wiring (game/):
//   platform::ui::RegisterUiTypes();
//   platform::ui::UiSystem ui;           // after the renderer, so it goes away first
//   ui.Attach(world, renderer.get());    // a frame system of the world, an overlay of the renderer
//
//   AfterInput   (after the input snapshot, before Update) lays the canvases out and routes the
//                primary pointer: a press goes to the pointer handler above the top-most graphic
//                under it; that handler gets the drags and the release; a release over it is a
//                click. Button and toggle callbacks therefore run before this frame's Update.
//   DrawOverlay  (the renderer's overlay pass, after the 3D scene and its post-processing, and
//                again for screenshots) lays the canvases out again, so sizes written during
//                Update and LateUpdate are applied, builds the draw list and draws it with OpenGL
//                into the target the renderer bound, mapping the game's screen pixels onto its
//                viewport. Under the null renderer no GL context is current: layout, routing and
//                callbacks work the same and nothing is drawn.
//   Render       without a renderer (Attach(world) alone, tests, tools): lays out and draws into
//                whatever GL context is current, if any. With one: lays out only.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Overlay.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/GraphicMesh.h"
#include "platform/ui/UiGeometry.h"

namespace platform {
class RenderSystem;
}

namespace platform::ui {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class PointerHandler;
class UiRenderer;

// One graphic that presses can land on, as last collected.
struct HitTarget {
  glm::vec2 corners[4];
  bool clipped = false;
  Rect clip;
  PointerHandler* handler = nullptr;       // the nearest handler on or above the graphic
  PointerHandler* drag_handler = nullptr;  // the nearest scroll view above it
  bool groups_interactable = true;
  Graphic* graphic = nullptr;
};

class UiSystem final : public FrameSystem, public OverlayLayer {
 public:
  // Presses that move further than this many screen pixels become drags of a scroll view.
  static constexpr float kDragThreshold = 16.0f;

  UiSystem();
  // Detaches: the world and the renderer it was attached to must still be alive.
  ~UiSystem() override;

  // Adds the system to `world` and, when given, its layer to the renderer's overlays.
  void Attach(World& world, RenderSystem* renderer = nullptr);
  void Detach();
  World* AttachedWorld() const { return world_; }

  void AfterInput(World& world) override;
  void Render(World& world) override;
  void SceneUnloaded(World& world) override;

  // The overlay layer: drawn in ascending order with the renderer's other layers.
  int Order() const override { return order_; }
  void SetOrder(int order) { order_ = order; }
  void DrawOverlay(OverlayCanvas& canvas) override;

  // Lays out every canvas of the world now.
  void UpdateLayout(World& world);
  // Lays out and fills the draw list of the world's canvases (also without a GL context).
  const DrawList& BuildDrawList(World& world);
  // Lays out, builds and draws into the current GL context; false when none is current.
  bool DrawNow(World& world);
  void SetDrawInRender(bool on) { draw_in_render_ = on; }

  // The handler a press at `screen` would go to now, or nullptr (nothing there, or the top-most
  // graphic there belongs to nothing that takes presses).
  PointerHandler* HandlerAt(World& world, glm::vec2 screen);
  // The handler holding the pointer, if any.
  PointerHandler* Pressed() const { return pressed_.Get(); }
  // The graphics presses can land on, in drawing order (top-most last), as last collected.
  const std::vector<HitTarget>& HitTargets() const { return hits_; }

  // The system of a world, if one was added.
  static UiSystem* Of(World& world) { return world.GetSystem<UiSystem>(); }

 private:
  struct WalkState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    PointerHandler* handler = nullptr;
    PointerHandler* drag_handler = nullptr;
  };
  struct Controller {
    LayoutGroup* group;
    ContentSizeFitter* fitter;
  };
  enum class Mode { Hits, Draw };

  void CollectCanvases(World& world);
  void LayoutCanvas(Canvas& canvas);
  void CollectControllers(SceneObject& object);
  void Walk(SceneObject& object, const WalkState& parent, const glm::mat4& parent_matrix, Mode mode);
  void CollectHits(World& world);
  const HitTarget* HitAt(glm::vec2 screen) const;
  PointerHandler* TargetOf(const HitTarget* hit) const;

  void Press(World& world, glm::vec2 p);
  void Drag(World& world, glm::vec2 p);
  void Release(World& world, glm::vec2 p);

  std::vector<Canvas*> canvases_;
  std::vector<Controller> controllers_;
  std::vector<HitTarget> hits_;
  DrawList draw_list_;
  GraphicMesh mesh_;
  std::unique_ptr<UiRenderer> renderer_;
  bool draw_in_render_ = true;
  World* world_ = nullptr;
  RenderSystem* render_system_ = nullptr;
  int order_ = 0;

  Ref<PointerHandler> pressed_;
  Ref<PointerHandler> drag_candidate_;
  glm::vec2 press_position_{0.0f};
  glm::vec2 last_position_{0.0f};
  bool dragging_ = false;
};

}  // namespace platform::ui
