#include "guidance/CTouchGestureUI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "guidance/CGuidanceCamera.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "ui/anim/Easing.h"

namespace {
using Flag = ETouchGestureActionType;
}  // namespace

void CTouchGestureUI::Awake() {
  ParticlePool.reserve(static_cast<size_t>(ParticlePoolCount));
  ParticlesPending.reserve(static_cast<size_t>(ParticlePoolCount));
  if (platform::SceneObject* prefab = ParticlesPrefab.Get()) {
    prefab->SetActive(false);
    if (auto* own = prefab->GetComponentInChildren<platform::ui::UiParticleEmitter>()) ParticlePool.emplace_back(own);
    while (ParticlePool.size() < static_cast<size_t>(ParticlePoolCount)) {
      const size_t before = ParticlePool.size();
      FillPool();
      if (ParticlePool.size() == before) break;
    }
  }
  if (platform::ui::RectTransform* fill = HoldFillImage.Get()) fill->GetSceneObject().SetActive(false);
  if (platform::ui::RectTransform* dilate = HoldDilateImage.Get()) dilate->GetSceneObject().SetActive(false);
  ShowHand(false);
  const platform::ScreenSize screen = platform::Input::Screen();
  const float diagonal = std::sqrt(static_cast<float>(screen.width) * static_cast<float>(screen.width) +
                                   static_cast<float>(screen.height) * static_cast<float>(screen.height));
  ScreenToViewport = diagonal > 0.0f ? 1.0f / diagonal : 1.0f;
}

void CTouchGestureUI::OnEnable() {
  if (PlayOnAwake) Play();
}

void CTouchGestureUI::OnDisable() { StopImmediate(); }

void CTouchGestureUI::Update() {
  using platform::Input;
  if (!Input::PointerDown()) return;
  if (StopOnTouch) {
    StopWhenFinished = true;
  } else if (StopOnSwipeLength > 0.0f) {
    if (!TouchDetected) {
      TouchDetected = true;
      TouchStartPosition = Input::PointerPosition();
    } else if (glm::distance(TouchStartPosition, Input::PointerPosition()) * ScreenToViewport > StopOnSwipeLength) {
      StopWhenFinished = true;
    }
  }
}

void CTouchGestureUI::Play() {
  if (ShowTextOnAwake) ShowTitle(true);
  StopWhenFinished = false;
  ShowHand(true);
  if (PlayRoutine) {
    // Goes on from where it stood; once finished it does nothing more.
    StopRoutine(PlayRoutine);
    StartRoutine(PlayRoutine);
  } else {
    PlayRoutine = StartRoutine(CrPlay());
  }
}

void CTouchGestureUI::Stop() { StopWhenFinished = true; }

void CTouchGestureUI::StopImmediate() {
  StopRoutine(PlayRoutine);
  PlayRoutine = {};
  if (platform::ui::UiParticleEmitter* attached = CurrentParticle.Get()) {
    // Back to the pool, detached: the next ParticleOn takes a trail again.
    Recycle(*attached);
    CurrentParticle = nullptr;
  }
  RecyclePending(true);
  ShowHand(false);
  StopRoutine(RecycleRoutine);
  RecycleRoutine = {};
  ShowTitle(false);
}

bool CTouchGestureUI::IsPlaying() const { return GetWorld().Routines().IsAlive(PlayRoutine); }

Vec2 CTouchGestureUI::ToScreen(Vec2 viewport) { return CGuidanceCamera::ViewportToScreen(viewport); }

Vec2 CTouchGestureUI::HandPosition() const {
  if (platform::ui::RectTransform* hand = TouchTransform.Get()) return Vec2(hand->GetTransform().Position());
  return Vec2(0.0f);
}

void CTouchGestureUI::ShowHand(bool shown) {
  if (platform::ui::RectTransform* hand = TouchTransform.Get()) hand->GetSceneObject().SetActive(shown);
}

void CTouchGestureUI::ShowTitle(bool shown) {
  if (platform::ui::Text* title = Title.Get()) title->GetSceneObject().SetActive(shown);
}

void CTouchGestureUI::FillPool() {
  platform::SceneObject* prefab = ParticlesPrefab.Get();
  if (prefab == nullptr) return;
  platform::SceneObject* parent = ParticlesParent ? &ParticlesParent->GetSceneObject() : prefab->Parent();
  platform::SceneObject& clone = parent ? GetWorld().InstantiateAsChild(*prefab, *parent) : GetWorld().Instantiate(*prefab);
  clone.SetActive(false);
  clone.GetTransform().SetPosition(Vec3(0.0f));
  if (auto* emitter = clone.GetComponentInChildren<platform::ui::UiParticleEmitter>()) ParticlePool.emplace_back(emitter);
}

void CTouchGestureUI::AttachParticle() {
  if (CurrentParticle) return;
  if (ParticlePool.empty()) FillPool();
  while (!ParticlePool.empty() && !ParticlePool.back()) ParticlePool.pop_back();
  if (ParticlePool.empty()) return;
  platform::ui::UiParticleEmitter* particle = ParticlePool.back().Get();
  ParticlePool.pop_back();
  CurrentParticle = particle;
  particle->GetTransform().SetPosition(Vec3(HandPosition(), 0.0f));
  particle->GetSceneObject().SetActive(true);
  particle->Play();
}

void CTouchGestureUI::ReleaseParticle() {
  platform::ui::UiParticleEmitter* particle = CurrentParticle.Get();
  if (particle == nullptr) return;
  // A trail that kept emitting would never run out of particles and never come back to the pool.
  particle->Stop();
  if (platform::ui::RectTransform* parent = ParticlesParent.Get()) particle->GetSceneObject().SetParent(&parent->GetSceneObject());
  ParticlesPending.emplace_back(particle);
  CurrentParticle = nullptr;
  if (!GetWorld().Routines().IsAlive(RecycleRoutine)) RecycleRoutine = StartRoutine(CrRecycle());
}

void CTouchGestureUI::BurstTouchEffect() {
  platform::ui::UiParticleEmitter* effect = TouchEffect.Get();
  if (effect == nullptr) return;
  effect->GetTransform().SetPosition(Vec3(HandPosition(), 0.0f));
  if (!effect->GetSceneObject().ActiveSelf()) effect->GetSceneObject().SetActive(true);
  effect->Emit(1);
}

void CTouchGestureUI::Recycle(platform::ui::UiParticleEmitter& particle) {
  particle.Stop();
  if (platform::ui::RectTransform* parent = ParticlesParent.Get()) particle.GetSceneObject().SetParent(&parent->GetSceneObject());
  particle.GetTransform().SetLocalPosition(Vec3(0.0f));
  particle.GetSceneObject().SetActive(false);
  ParticlePool.emplace_back(&particle);
}

void CTouchGestureUI::RecyclePending(bool all) {
  for (size_t i = ParticlesPending.size(); i-- > 0;) {
    platform::ui::UiParticleEmitter* particle = ParticlesPending[i].Get();
    if (particle != nullptr && !all && particle->ParticleCount() > 0) continue;
    if (particle != nullptr) Recycle(*particle);
    ParticlesPending.erase(ParticlesPending.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

platform::Routine CTouchGestureUI::CrRecycle() {
  while (true) {
    RecyclePending(false);
    co_await platform::NextFrame{};
  }
}

platform::Routine CTouchGestureUI::CrPlay() {
  for (int loop = 0; loop < LoopLimit; ++loop) {
    bool waited = false;
    if (!GestureActions.empty()) {
      Vec2 from_position = GestureActions[0].Position;
      Vec2 from_scale = GestureActions[0].Scale;
      for (size_t i = 0; i < GestureActions.size(); ++i) {
        // A copy: the list may be changed while the step plays.
        const CTouchGestureAction g = GestureActions[i];
        Vec2 to_position = from_position;
        Vec2 to_scale = from_scale;
        if (HasFlag(g.ActionType, Flag::ParticleOn)) AttachParticle();
        const bool moving = HasFlag(g.ActionType, Flag::Move);
        const bool scaling = HasFlag(g.ActionType, Flag::Scale);
        const bool fading = HasFlag(g.ActionType, Flag::SetAlpha);
        if (moving) to_position = g.Position;
        if (scaling) to_scale = g.Scale;
        if (HasFlag(g.ActionType, Flag::TextOn)) ShowTitle(true);
        if (HasFlag(g.ActionType, Flag::OverrideText)) {
          if (platform::ui::Text* title = Title.Get()) title->SetText(g.OverrideText);
        }
        const Vec2 from_screen = ToScreen(from_position);
        const Vec2 to_screen = ToScreen(to_position);
        const float from_alpha = TouchAlpha ? TouchAlpha->Alpha() : 1.0f;

        auto apply = [&](float e) {
          platform::ui::RectTransform* hand = TouchTransform.Get();
          if (moving && hand) {
            const Vec2 p = from_screen + (to_screen - from_screen) * e;
            hand->GetTransform().SetPosition(Vec3(p, hand->GetTransform().Position().z));
            if (platform::ui::UiParticleEmitter* trail = CurrentParticle.Get())
              trail->GetTransform().SetPosition(Vec3(p, 0.0f));
          }
          if (scaling && hand) {
            const Vec2 s = from_scale + (to_scale - from_scale) * e;
            hand->SetLocalScale(Vec3(s, hand->LocalScale().z));
          }
          platform::ui::CanvasGroup* group = TouchAlpha.Get();
          if (fading && group) group->SetAlpha(std::clamp(from_alpha + (g.Alpha - from_alpha) * e, 0.0f, 1.0f));
        };
        if (g.Duration > 0.0f) {
          float time = 0.0f;
          while (time <= g.Duration) {
            time += platform::Time::DeltaTime();
            // Held to 0..1 before easing: the last frame of a step lands on its end, not past it.
            apply(Easing::InOutCubic(std::clamp(time / g.Duration, 0.0f, 1.0f)));
            co_await platform::NextFrame{};
            waited = true;
          }
        } else {
          apply(1.0f);
        }
        from_position = to_position;
        from_scale = to_scale;

        if (HasFlag(g.ActionType, Flag::TouchEffect)) BurstTouchEffect();
        if (HasFlag(g.ActionType, Flag::ParticleOff)) ReleaseParticle();
        if (HasFlag(g.ActionType, Flag::TextOff)) ShowTitle(false);
      }
    }
    OnTouchGestureMainLoopCompletedCallback.Invoke();
    if (StopWhenFinished) break;
    if (!waited && loop + 1 < LoopLimit) co_await platform::NextFrame{};
  }
  ShowTitle(false);
}
