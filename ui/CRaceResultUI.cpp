/*
 * Shows a list of race results as rows and takes it down again. ShowRaceResultUI gives back the
 * rows of the previous showing, clones and fills one row per result, then starts the fade, which
 * CrFadeIn advances frame by frame through FadeTime. HideRaceResultUI returns the rows and
 * switches the widget's own object off, and OnDisable goes through it as well, so rows are
 * returned whichever way the widget goes away.
 */
#include "ui/CRaceResultUI.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "ui/CRaceResultItem.h"
#include "ui/anim/CUIAnimatedFadeIn.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace {
void SetActiveAll(const std::vector<platform::Ref<platform::SceneObject>>& objects, bool active) {
  for (const platform::Ref<platform::SceneObject>& o : objects)
    if (platform::SceneObject* obj = o.Get()) obj->SetActive(active);
}
}  // namespace

void CRaceResultUI::Awake() { RaceResultUI = &GetSceneObject(); }

void CRaceResultUI::OnEnable() { SetActiveAll(ToggleOffObjects, false); }

void CRaceResultUI::OnDisable() {
  HideRaceResultUI();
  SetActiveAll(ToggleOffObjects, true);
}

void CRaceResultUI::ShowRaceResultUI(const std::vector<CRacerResult>& results) {
  // A widget that has never been shown has had no creation step yet: its object is still its own.
  if (!RaceResultUI) RaceResultUI = &GetSceneObject();
  RaceResultUI->SetActive(true);
  if (platform::SceneObject* position = Position.Get()) position->SetActive(false);

  CObjectPoolingSystem* pool = CObjectPoolingSystem::Instance;
  // Rows of an earlier showing go back first, so calling this twice without hiding does not list
  // the racers twice.
  for (const platform::Ref<platform::SceneObject>& row : RaceResultItems) CSceneUtil::Destroy(row.Get(), pool);
  RaceResultItems.clear();

  platform::SceneObject* row_template = RaceResultItem.Get();
  if (row_template == nullptr && !results.empty() && !ReportedNoTemplate) {
    ReportedNoTemplate = true;
    platform::Log::DiagWarning("CRaceResultUI on '" + GetSceneObject().Path() +
                               "': RaceResultItem is not assigned; no rows are shown");
  }
  for (size_t i = 0; row_template != nullptr && i < results.size(); ++i) {
    const CRacerResult& result = results[i];
    platform::SceneObject* row = CSceneUtil::Clone(row_template, pool, false);
    // A failed clone drops only this racer. The later rows keep their unfolding times, since those
    // come from i and not from the number of rows made.
    if (row == nullptr) continue;
    if (platform::ui::RectTransform* content = Content.Get()) row->SetParent(&content->GetSceneObject());
    RaceResultItems.push_back(row);
    if (CRaceResultItem* item = row->GetComponent<CRaceResultItem>())
      item->SetRaceResultItemValues(result.Place, result.CountyFlag, result.RacerName, result.Score, result.IsPlayer);
    row->SetActive(true);
    // A row back from the pool keeps the unfolding it was given the last time.
    CUIAnimatedFadeIn* unfold = row->GetComponent<CUIAnimatedFadeIn>();
    if (unfold == nullptr) unfold = &row->AddComponent<CUIAnimatedFadeIn>();
    // Rows are staggered by half a second: the first gets 0, the second 0.5, the third 1.0.
    unfold->Animate(static_cast<float>(i) * 0.5f);
  }

  // CrFadeIn reads this member and not a local, so setting it to 0 is what restarts a fade already
  // under way without a second routine.
  FadeTime = 0.0f;
  if (platform::ui::CanvasGroup* group = RaceResultCanvasGoup.Get()) group->SetAlpha(0.0f);
  // A fade still running simply starts over.
  if (!IsRoutineRunning(FadeRoutine)) FadeRoutine = StartRoutine(CrFadeIn());
}

platform::Routine CRaceResultUI::CrFadeIn() {
  while (true) {
    co_await platform::NextFrame{};
    // FadeTime grows by 4 per second and doubles as the alpha. It reaches 0.75 after about 0.19
    // seconds, where the alpha jumps to 1 and the routine ends.
    FadeTime += platform::Time::DeltaTime() * 4.0f;
    platform::ui::CanvasGroup* group = RaceResultCanvasGoup.Get();
    if (FadeTime >= 0.75f) {
      if (group != nullptr) group->SetAlpha(1.0f);
      co_return;
    }
    if (group != nullptr) group->SetAlpha(FadeTime);
  }
}

void CRaceResultUI::HideRaceResultUI() {
  CObjectPoolingSystem* pool = CObjectPoolingSystem::Instance;
  for (const platform::Ref<platform::SceneObject>& r : RaceResultItems) {
    platform::SceneObject* row = r.Get();
    if (row == nullptr) continue;
    row->SetParent(nullptr);
    row->SetActive(false);
    CSceneUtil::Destroy(row, pool);
  }
  // Emptied before the widget's object is switched off below, so a further call, such as the one
  // from OnDisable, finds no rows to return a second time.
  RaceResultItems.clear();
  if (platform::ui::RectTransform* content = Content.Get()) content->GetSceneObject().DetachChildren();
  if (platform::ui::CanvasGroup* group = RaceResultCanvasGoup.Get()) group->SetAlpha(0.0f);
  if (platform::SceneObject* own = RaceResultUI.Get()) own->SetActive(false);
  if (platform::SceneObject* position = Position.Get()) position->SetActive(false);
}
