#pragma once
// Plays a star rating on a result screen: after a short pause the background, then one star after
// another. A rating is stored class-wide and played by the enabled widget in its next frame; the
// widget then stays idle.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/ClipPlayer.h"

class CStarRatingUI final : public platform::Component {
  DP_COMPONENT(CStarRatingUI)
 public:
  // The widget created last.
  static inline platform::Ref<CStarRatingUI> Instance;

  platform::Ref<platform::ui::ClipPlayer> BackgroundAnimation;
  // One per star, in order.
  std::vector<platform::Ref<platform::ui::ClipPlayer>> StarAnimations;

  template <class V>
  void Visit(V& v) {
    v("BackgroundAnimation", BackgroundAnimation);
    v("StarAnimations", StarAnimations);
  }

  void Awake() override;
  // Plays a waiting rating once, then switches its own per-frame step off.
  void Update() override;

  // Stores the rating for the enabled widget's next frame. A negative rating plays nothing.
  static void PlayStarRating(int rating);
  // The rating waiting to be played; -1 when none is.
  static int32_t PendingRating() { return Rating; }

 private:
  void PlayStarAnimations(int rating);
  platform::Routine CrStarAnimations(int rating);

  // 0 at program start, so a widget that comes up before any rating is stored plays the
  // background and no star.
  static inline int32_t Rating = 0;
};
