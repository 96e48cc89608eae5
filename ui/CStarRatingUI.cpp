/*
 * Turns a stored rating into timed clip playback: Update takes it once and starts a routine, which
 * spaces the clips with its own waits.
 */
#include "ui/CStarRatingUI.h"

#include <algorithm>

void CStarRatingUI::Awake() { Instance = this; }

void CStarRatingUI::PlayStarRating(int rating) { Rating = rating; }

void CStarRatingUI::Update() {
  if (Rating < 0) return;
  PlayStarAnimations(Rating);
  // Cleared so that enabling the widget again does not replay it.
  Rating = -1;
  SetEnabled(false);
}

void CStarRatingUI::PlayStarAnimations(int rating) { StartRoutine(CrStarAnimations(rating)); }

platform::Routine CStarRatingUI::CrStarAnimations(int rating) {
  co_await platform::WaitSeconds{1.2f};
  if (platform::ui::ClipPlayer* background = BackgroundAnimation.Get()) background->Play();
  co_await platform::WaitSeconds{2.0f};
  // Capped at the list's length: a rating of 5 with three entries plays three stars.
  const int n = std::min(rating, static_cast<int>(StarAnimations.size()));
  for (int i = 0; i < n; ++i) {
    if (platform::ui::ClipPlayer* star = StarAnimations[static_cast<size_t>(i)].Get()) star->Play();
    co_await platform::WaitSeconds{0.5f};
  }
}
