#pragma once
// The game's game manager: the framework's, reachable typed as the game's, with the bonus label,
// the countdown and the on-screen joystick's graphics.
#include "app/CGameManagerBase.h"
#include "platform/core/Routine.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Joystick.h"

class CProductSpecificGameManager : public CGameManagerBase {
  DP_COMPONENT(CProductSpecificGameManager)

  static platform::Ref<CProductSpecificGameManager> ProductSpecificGameManagerInstance;
  platform::Ref<platform::ui::Joystick> Joystick;  // scene-set, optional
  bool ShowJoystickGraphics = true;
  // The camera rig's shot selector (scene-set) and, cached at each level start, its first virtual
  // camera and that camera's follow offset.
  platform::Ref<platform::ShotSelector> ShotSelector;
  platform::Ref<platform::VirtualCamera> mVirtualCamera;
  platform::Ref<platform::FollowOffset> mFollowOffset;
  Vec3 PrevGroundPlaneHitPos{0.0f};
  bool CountDownComplete = false;

  template <class V>
  void Visit(V& v) {
    CGameManagerBase::Visit(v);
    v("Joystick", Joystick);
    v("ShowJoystickGraphics", ShowJoystickGraphics);
    v("ShotSelector", ShotSelector);
  }

  void Awake() override;
  void StartGame() override;
  void RunGame() override;
  void EndGame() override { CGameManagerBase::EndGame(); }

  void CollectReward(Vec3 postion, int point, Vec3 screen_offset, bool play_reward_sound) {
    CGameManagerBase::CollectReward(postion, point, screen_offset, play_reward_sound);
  }
  void CollectRewardVeryImportant(Vec3 postion, int point, Vec3 screen_offset) {
    CGameManagerBase::CollectRewardVeryImportant(postion, point, screen_offset);
  }
  void CollectBonus(Vec3 postion, int point, Vec3 screen_offset, bool play_reward_sound);

  // Starts CrCountDown by its registered name.
  void StartCountDown();
  // "3", "2", "1" three quarters of a second apart, then "Start" for a second.
  platform::Routine CrCountDown();

 private:
  void ApplyJoystickGraphics();
  void CacheCameraRig();
};

inline platform::Ref<CProductSpecificGameManager> CProductSpecificGameManager::ProductSpecificGameManagerInstance;
