#pragma once
// The tutorial a new player sees once: while its stored flag (SeenKey in settings.db) reads 0, the
// first frame after its level is shown (play has started) plays the gesture tutorial and shows the
// extras (markers on the ground, the waypoint hand) while the game's own drag hint stays hidden, so
// one hand teaches at a time. The player's first press ends it at once and sets the flag to 1; a
// level left before that leaves the flag as it was, so the tutorial comes back next time.
#include <string>
#include <vector>

#include "guidance/CTouchGestureUI.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CFirstLaunchTutorial final : public platform::Component {
  DP_COMPONENT(CFirstLaunchTutorial)
 public:
  static constexpr const char* kSeenKey = "TutorialSeen";

  std::string SeenKey = kSeenKey;
  platform::Ref<CTouchGestureUI> Gesture;
  // Shown only while the tutorial plays.
  std::vector<platform::Ref<platform::SceneObject>> Extras;
  bool HideTapAndDragHint = true;

  template <class V>
  void Visit(V& v) {
    v("SeenKey", SeenKey);
    v("Gesture", Gesture);
    v("Extras", Extras);
    v("HideTapAndDragHint", HideTapAndDragHint);
  }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // Plays now unless the flag says it was seen.
  void PlayIfNotSeen();
  // Ends it at once and stores it as seen.
  void StopTutorial();
  bool Playing() const { return IsPlaying; }
  // While held (a camera flight over the course at the level's start), a start waits: the hand
  // teaches the throw once the discs are in view, and the press that hurries the flight is not
  // taken for the player's first press.
  void HoldStart(bool held) { StartHeld = held; }

  // The stored flag (0 when there is no store).
  static bool Seen(const std::string& key);
  static void SetSeen(const std::string& key, bool seen);

 private:
  void ShowExtras(bool shown);
  void HideHint();

  bool PendingStart = false;
  bool StartHeld = false;
  bool IsPlaying = false;
};
