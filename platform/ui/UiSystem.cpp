/*
 * Lays out the canvases of a world, routes the pointer to their handlers and draws them. Layout
 * and tree walk are separate steps: the layout settles the rectangles, then Walk passes down the
 * tree and gathers either hit targets or draw geometry, depending on its mode. Both modes share
 * the same order and the same inherited state, so what is drawn last is also what a press finds
 * first. The canvas, controller and hit lists, the mesh and the draw list are members reused from
 * call to call. A press is remembered between frames until it is released, cancelled or the scene
 * goes.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiRenderer.h"

namespace platform::ui {
namespace {

// A point is scaled first, then rotated, then moved, all relative to the parent.
glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.LocalPosition());
  m *= glm::mat4_cast(t.LocalRotation());
  return glm::scale(m, t.LocalScale());
}

// A root canvas may sit below an ordinary scene object, whose world matrix then starts the walk;
// without a parent the walk starts from identity.
glm::mat4 ParentMatrix(const SceneObject& o) {
  return o.Parent() ? o.Parent()->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
}

// Goes round the edge of the rectangle, not row by row: InQuad joins neighbouring entries into
// edges and depends on this order.
void Corners(const glm::mat4& m, const Rect& r, glm::vec2 out[4]) {
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  out[0] = at(r.x, r.y);
  out[1] = at(r.x, r.y + r.height);
  out[2] = at(r.x + r.width, r.y + r.height);
  out[3] = at(r.x + r.width, r.y);
}

// Inside a convex quad, whichever way round its corners go (mirrored widgets included).
bool InQuad(const glm::vec2 q[4], glm::vec2 p) {
  // The cross product tells on which side of each edge the point lies; mixed signs mean outside.
  // For the unit square, (0.5, 0.5) gives -0.5 on all four edges, while (2, 0.5) gives -2 on the
  // first and +1 on the third. Values within 1e-4 of zero count for neither side, so points on an
  // edge are inside.
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    glm::vec2 a = q[i], b = q[(i + 1) % 4];
    float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (c > 1e-4f) pos = true;
    if (c < -1e-4f) neg = true;
  }
  return !(pos && neg);
}

// Rectangles that do not overlap give zero size, never negative: spans 0 to 10 and 20 to 30 yield
// x = 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

}  // namespace

UiSystem::UiSystem() : renderer_(std::make_unique<UiRenderer>()) {
  canvases_.reserve(8);
  controllers_.reserve(32);
  hits_.reserve(128);
}

UiSystem::~UiSystem() { Detach(); }

// Detaching first keeps the system from staying registered with an earlier world or renderer.
// Without a renderer, render_system_ remains null, and Render takes that as its cue to draw.
void UiSystem::Attach(World& world, RenderSystem* renderer) {
  Detach();
  world_ = &world;
  world.AddSystem(*this);
  if (renderer != nullptr) {
    render_system_ = renderer;
    renderer->AddOverlay(*this);
  }
}

// The pointers are cleared at the end, so a second call, such as the destructor's after an
// explicit Detach, does nothing.
void UiSystem::Detach() {
  if (render_system_ != nullptr) render_system_->RemoveOverlay(*this);
  if (world_ != nullptr) world_->RemoveSystem(*this);
  render_system_ = nullptr;
  world_ = nullptr;
}

void UiSystem::DrawOverlay(OverlayCanvas&) {
  // Drawn with GL directly: glyphs are distance fields, which the canvas's shader does not know.
  if (world_ != nullptr) DrawNow(*world_);
}

// Keeps only root canvases; a nested one is reached through its root's children, and listing it
// too would process it twice.
void UiSystem::CollectCanvases(World& world) {
  canvases_.clear();
  for (Canvas* c : Canvas::Enabled())
    if (&c->GetWorld() == &world && c->GetSceneObject().InScene() && c->IsActiveAndEnabled() && c->IsRootCanvas())
      canvases_.push_back(c);
  // Lower sorting orders come first and so end up underneath. Equal orders are settled by enable
  // sequence, the later one on top.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->EnableSequence() < b->EnableSequence();
  });
}

// Lists parents before their children, which LayoutCanvas relies on in both directions. An
// inactive object hides its whole subtree. Per object, the first enabled group and the first
// enabled fitter count.
void UiSystem::CollectControllers(SceneObject& o) {
  if (!o.ActiveSelf()) return;
  if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->Reconcile();
  Controller c{nullptr, nullptr};
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    auto* ui = dynamic_cast<UiElement*>(&o.ComponentAt(i));
    if (ui == nullptr || !ui->IsEnabled()) continue;
    // The cast is unchecked: an element may report a role only if it really is of the matching
    // class. Walk relies on the same rule.
    if ((ui->UiRoles() & kRoleLayoutGroup) && c.group == nullptr) c.group = static_cast<LayoutGroup*>(ui);
    if ((ui->UiRoles() & kRoleSizeFitter) && c.fitter == nullptr) c.fitter = static_cast<ContentSizeFitter*>(ui);
  }
  if (c.group != nullptr || c.fitter != nullptr) controllers_.push_back(c);
  for (SceneObject* child : o.Children()) CollectControllers(*child);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  canvas.ApplyScreen(Input::Screen());
  controllers_.clear();
  CollectControllers(canvas.GetSceneObject());
  // The horizontal axis is finished for the whole canvas before the vertical one starts, so
  // heights can depend on settled widths.
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    // Sizes bottom-up (children come after their parents in the list), then placement top-down.
    for (size_t i = controllers_.size(); i-- > 0;)
      if (controllers_[i].group) controllers_[i].group->CalculateLayoutInput(axis);
    for (const Controller& c : controllers_) {
      // The fitter goes before the group on the same object, so the group places its children
      // after the object's own size has been fitted.
      if (c.fitter) c.fitter->SetLayout(axis);
      if (c.group) c.group->SetLayout(axis);
    }
  }
}

void UiSystem::UpdateLayout(World& world) {
  CollectCanvases(world);
  for (Canvas* c : canvases_) LayoutCanvas(*c);
}

// Visits one object and its subtree. The inherited state is copied for each object, so changes
// reach its descendants but not its siblings. All components are read before any graphic is
// handled, so a group, mask or handler also applies to graphics on its own object, wherever it
// stands in the component order.
void UiSystem::Walk(SceneObject& o, const WalkState& parent, const glm::mat4& parent_matrix, Mode mode) {
  if (!o.ActiveSelf()) return;
  RectTransform* rt = o.GetComponent<RectTransform>();
  if (rt) rt->Reconcile();
  const glm::mat4 m = parent_matrix * LocalMatrix(o.GetTransform());
  WalkState s = parent;
  // Room for four graphics and four effects per object; further ones are passed over.
  Graphic* graphics[4];
  int graphic_count = 0;
  Shadow* effects[4];
  int effect_count = 0;
  PointerHandler* own_handler = nullptr;
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    auto* ui = dynamic_cast<UiElement*>(&o.ComponentAt(i));
    if (ui == nullptr || !ui->IsEnabled()) continue;
    const uint32_t roles = ui->UiRoles();
    if (roles & kRoleGroup) {
      auto* g = static_cast<CanvasGroup*>(ui);
      float a = std::clamp(g->Alpha(), 0.0f, 1.0f);
      // Alpha normally multiplies down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores
      // its parents starts afresh and stays at 0.5, and can likewise turn interaction back on
      // below a disabled group.
      if (g->IgnoreParentGroups()) {
        s.alpha = a;
        s.interactable = g->Interactable();
        s.blocks = g->BlocksRaycasts();
      } else {
        s.alpha *= a;
        s.interactable = s.interactable && g->Interactable();
        s.blocks = s.blocks && g->BlocksRaycasts();
      }
    }
    if ((roles & kRoleMask) && rt != nullptr) {
      glm::vec2 q[4];
      Corners(m, rt->GetRect(), q);
      // The clip is the axis-aligned box around the transformed corners, because it ends up as a
      // scissor box. A 10 by 10 mask turned by 45 degrees therefore clips to a square of about
      // 14.1. Nested masks can only narrow it.
      glm::vec2 lo = glm::min(glm::min(q[0], q[1]), glm::min(q[2], q[3]));
      glm::vec2 hi = glm::max(glm::max(q[0], q[1]), glm::max(q[2], q[3]));
      Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      s.clip = s.clipped ? Intersect(s.clip, box) : box;
      s.clipped = true;
    }
    if (roles & kRolePointer) {
      own_handler = static_cast<PointerHandler*>(ui);
      s.handler = own_handler;
      // A handler that takes no drags replaces the handler but leaves drag_handler alone, so a
      // button inside a scroll view still knows the view around it.
      if (own_handler->TakesDrags()) s.drag_handler = own_handler;
    }
    if ((roles & kRoleGraphic) && graphic_count < 4) graphics[graphic_count++] = static_cast<Graphic*>(ui);
    if ((roles & kRoleEffect) && effect_count < 4) effects[effect_count++] = static_cast<Shadow*>(ui);
  }
  if (own_handler != nullptr) own_handler->RefreshVisual(s.interactable);

  if (mode == Mode::Hits) {
    for (int i = 0; i < graphic_count; ++i) {
      Graphic* g = graphics[i];
      // Alpha plays no part here: a fully transparent graphic can still take presses.
      if (!g->RaycastTarget() || !s.blocks) continue;
      HitTarget h;
      Corners(m, g->GetRectTransform().GetRect(), h.corners);
      h.clipped = s.clipped;
      h.clip = s.clip;
      h.handler = s.handler;
      h.drag_handler = s.drag_handler;
      h.groups_interactable = s.interactable;
      h.graphic = g;
      hits_.push_back(h);
    }
  } else if (s.alpha > 0.0f) {
    for (int i = 0; i < graphic_count; ++i) {
      Graphic* g = graphics[i];
      mesh_.Clear();
      g->Populate(mesh_);
      if (mesh_.indices.empty()) continue;
      // Effect copies are appended before the graphic itself and so lie beneath it.
      for (int e = 0; e < effect_count; ++e)
        for (int k = 0; k < effects[e]->Copies(); ++k)
          draw_list_.AppendColored(mesh_, m, effects[e]->CopyOffset(k), effects[e]->EffectColor(),
                                   effects[e]->UseGraphicAlpha(), s.alpha, s.clipped, s.clip);
      Rgba tint = g->CurrentTint();
      tint.a *= s.alpha;
      draw_list_.Append(mesh_, m, glm::vec2(0.0f), tint, s.clipped, s.clip);
    }
  }
  // Children come after the object's own graphics and so lie on top. They are walked even at alpha
  // 0, since a group further down may ignore its parents and be visible again.
  for (SceneObject* child : o.Children()) Walk(*child, s, m, mode);
}

// Does not lay anything out, so the caller must have run UpdateLayout for the corners to be
// current.
void UiSystem::CollectHits(World& world) {
  hits_.clear();
  CollectCanvases(world);
  for (Canvas* c : canvases_) Walk(c->GetSceneObject(), WalkState{}, ParentMatrix(c->GetSceneObject()), Mode::Hits);
}

// Reuses the canvas list that UpdateLayout has just collected and sorted.
const DrawList& UiSystem::BuildDrawList(World& world) {
  UpdateLayout(world);
  draw_list_.Clear();
  for (Canvas* c : canvases_) Walk(c->GetSceneObject(), WalkState{}, ParentMatrix(c->GetSceneObject()), Mode::Draw);
  return draw_list_;
}

bool UiSystem::DrawNow(World& world) {
  if (!UiRenderer::ContextCurrent()) {
    UpdateLayout(world);
    return false;
  }
  BuildDrawList(world);
  return renderer_->Draw(draw_list_, Input::Screen());
}

void UiSystem::Render(World& world) {
  // With a renderer attached, DrawOverlay does the drawing; drawing here as well would do it
  // twice.
  if (draw_in_render_ && render_system_ == nullptr)
    DrawNow(world);
  else
    UpdateLayout(world);
}

void UiSystem::SceneUnloaded(World&) {
  // The hit list holds plain pointers into the scene, so it must not outlive it. The press is
  // dropped without telling its handler.
  pressed_ = nullptr;
  drag_candidate_ = nullptr;
  hits_.clear();
}

const HitTarget* UiSystem::HitAt(glm::vec2 p) const {
  // Searches backwards because the last graphic drawn is on top. The result points into hits_ and
  // is good only until the next CollectHits.
  for (size_t i = hits_.size(); i-- > 0;) {
    const HitTarget& h = hits_[i];
    if (h.clipped && !h.clip.Contains(p)) continue;
    if (InQuad(h.corners, p)) return &h;
  }
  return nullptr;
}

// Only the top-most graphic is asked. If its handler is missing or refuses, the press goes nowhere
// and does not fall through to what lies beneath.
PointerHandler* UiSystem::TargetOf(const HitTarget* hit) const {
  if (hit == nullptr || hit->handler == nullptr) return nullptr;
  return hit->handler->AcceptsPress(hit->groups_interactable) ? hit->handler : nullptr;
}

PointerHandler* UiSystem::HandlerAt(World& world, glm::vec2 screen) {
  UpdateLayout(world);
  CollectHits(world);
  return TargetOf(HitAt(screen));
}

void UiSystem::AfterInput(World& world) {
  const bool down = Input::PointerDown(), up = Input::PointerUp(), held = Input::PointerHeld();
  // Skips the layout when the pointer is idle. A remembered press still gets through, so that it
  // can be cancelled below.
  if (!down && !up && !held && !pressed_) return;
  UpdateLayout(world);
  CollectHits(world);
  const glm::vec3 p3 = Input::PointerPosition();
  const glm::vec2 p(p3.x, p3.y);
  if (down && up && held) {
    // Let go and pressed again within the frame: the release first.
    Release(world, p);
    // Callbacks run by the release may have changed the scene, so the plain pointers in the hit
    // list are gathered anew before the press uses them.
    CollectHits(world);
    Press(world, p);
    return;
  }
  // A press and release within one frame, with nothing held at the end, runs Press and then
  // Release and still counts as a click.
  if (down) Press(world, p);
  if (held && !down) Drag(world, p);
  if (up) Release(world, p);
  if (!held && !up && pressed_) {
    // The pointer state was reset under us: end the press without a click.
    if (PointerHandler* h = pressed_.Get()) h->OnPointerCancel();
    pressed_ = nullptr;
  }
}

void UiSystem::Press(World&, glm::vec2 p) {
  const HitTarget* hit = HitAt(p);
  PointerHandler* target = TargetOf(hit);
  // The press state is complete before OnPointerDown runs, so a callback that asks for Pressed()
  // sees the new handler.
  pressed_ = target;
  drag_candidate_ = nullptr;
  dragging_ = false;
  press_position_ = last_position_ = p;
  if (target == nullptr) return;
  // Only a drag handler other than the target becomes a candidate; a target that takes drags
  // itself gets them directly.
  if (hit->drag_handler != nullptr && hit->drag_handler != target && hit->drag_handler->AcceptsPress(true))
    drag_candidate_ = hit->drag_handler;
  target->OnPointerDown({p, p, glm::vec2(0.0f)});
}

void UiSystem::Drag(World&, glm::vec2 p) {
  PointerHandler* h = pressed_.Get();
  if (h == nullptr) return;
  // With the threshold at 16, a press at (100, 100) moved to (110, 110) has gone 14.1 and remains
  // a press; at (112, 112) it has gone 17.0 and turns into a drag.
  if (!dragging_ && drag_candidate_ && glm::distance(p, press_position_) > kDragThreshold) {
    // The press becomes a drag of the scroll view around it; the button lets go without a click.
    h->OnPointerCancel();
    h = drag_candidate_.Get();
    pressed_ = h;
    dragging_ = true;
    // The new handler is told the original press position, not the current one, so it can count
    // the movement already made.
    h->OnPointerDown({press_position_, press_position_, glm::vec2(0.0f)});
  }
  h->OnPointerOver(TargetOf(HitAt(p)) == h);
  if (p != last_position_) h->OnDrag({p, press_position_, p - last_position_});
  last_position_ = p;
}

void UiSystem::Release(World&, glm::vec2 p) {
  PointerHandler* h = pressed_.Get();
  // Cleared before the callbacks, so that during them nothing holds the pointer any more.
  pressed_ = nullptr;
  drag_candidate_ = nullptr;
  if (h == nullptr) return;
  const bool over = TargetOf(HitAt(p)) == h;
  // Movement since the last frame is delivered before the release, so the handler ends at the
  // final position.
  if (p != last_position_) h->OnDrag({p, press_position_, p - last_position_});
  last_position_ = p;
  h->OnPointerUp({p, press_position_, glm::vec2(0.0f)}, over);
}

}  // namespace platform::ui
