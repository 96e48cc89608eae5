#pragma once
// A horizontal race bar: one icon per racer, the player's first, each placed by its normalised
// progress. The icons are made again only when the number of racers changes.
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "ui/CProgressbarRacer.h"
#include "ui/IProgressBarController.h"

class CProgressBar final : public platform::Component, public IProgressBarController {
  DP_COMPONENT(CProgressBar)
 public:
  // Icon templates, each carrying a CProgressbarRacer: the player's and every other racer's.
  platform::Ref<platform::SceneObject> PlayerIcon;
  platform::Ref<platform::SceneObject> EnemyIcon;

  template <class V>
  void Visit(V& v) {
    v("PlayerIcon", PlayerIcon);
    v("EnemyIcon", EnemyIcon);
  }

  // Icon i goes to position i. No positions at all is reported and leaves the bar as it is (there
  // is no player to show).
  void SetRacerPositions(std::span<const float> normalized_positions) override;
  void SetRacerPositions(const std::vector<float>& normalized_positions) override;

  size_t RacerCount() const { return RacerIcons.size(); }
  CProgressbarRacer* Racer(size_t i) const { return i < RacerIcons.size() ? RacerIcons[i].Get() : nullptr; }

 private:
  // Destroys the current icons and makes `racer_count` new ones as children of the bar.
  void InıtializeProgressBar(int racer_count);

  std::vector<platform::Ref<CProgressbarRacer>> RacerIcons;
  // Every copy made, also one whose template lacks a CProgressbarRacer, so that all go.
  std::vector<platform::Ref<platform::SceneObject>> IconObjects;
  bool ReportedNoIcon = false;
};
