/*
 * Keeps one icon per racer in step with a list of positions. SetRacerPositions rebuilds the icons
 * when the length of the list differs from RacerIcons, then hands each position to the icon at the
 * same index. Index 0 is the player, so callers must put the player's position first.
 */
#include "ui/CProgressBar.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

void CProgressBar::SetRacerPositions(std::span<const float> normalized_positions) {
  if (normalized_positions.empty()) {
    platform::Log::DiagWarning("CProgressBar on '" + GetSceneObject().Path() +
                               "': SetRacerPositions needs at least the player's position; the bar is left as it is");
    return;
  }
  // RacerIcons gets a slot per racer even where no icon could be made, so a missing template does
  // not cause a rebuild on each call. Going from 3 to 4 positions destroys the old icons and makes
  // 4 new ones.
  if (RacerIcons.size() != normalized_positions.size())
    InıtializeProgressBar(static_cast<int>(normalized_positions.size()));
  for (size_t i = 0; i < RacerIcons.size(); ++i)
    if (CProgressbarRacer* racer = RacerIcons[i].Get()) racer->SetPosition(normalized_positions[i]);
}

void CProgressBar::SetRacerPositions(const std::vector<float>& normalized_positions) {
  SetRacerPositions(std::span<const float>(normalized_positions));
}

void CProgressBar::InıtializeProgressBar(int racer_count) {
  platform::World& world = GetWorld();
  for (const platform::Ref<platform::SceneObject>& icon : IconObjects)
    if (platform::SceneObject* o = icon.Get()) world.Destroy(*o);
  IconObjects.clear();
  RacerIcons.assign(static_cast<size_t>(racer_count), nullptr);
  for (int i = 0; i < racer_count; ++i) {
    const platform::Ref<platform::SceneObject>& icon_template = i == 0 ? PlayerIcon : EnemyIcon;
    platform::SceneObject* source = icon_template.Get();
    platform::SceneObject* copy = nullptr;
    if (source != nullptr) {
      copy = &world.InstantiateAsChild(*source, GetSceneObject());
      copy->SetName("cloned " + source->GetName());
      IconObjects.push_back(copy);
      RacerIcons[static_cast<size_t>(i)] = copy->GetComponent<CProgressbarRacer>();
    }
    // Warned about once per bar, for the first racer without an icon; the slot stays null and
    // SetRacerPositions skips it.
    if (!RacerIcons[static_cast<size_t>(i)] && !ReportedNoIcon) {
      ReportedNoIcon = true;
      platform::Log::DiagWarning("CProgressBar on '" + GetSceneObject().Path() + "': " +
                                 (source == nullptr ? std::string(i == 0 ? "PlayerIcon" : "EnemyIcon") + " is not assigned"
                                                    : "'" + source->GetName() + "' carries no CProgressbarRacer") +
                                 "; that racer is not shown");
    }
  }
}
