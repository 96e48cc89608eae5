/*
 * StartFailEmojiEffect clones the template, scales and places the clone, and attaches a
 * CLifeController that limits its life, so the caller has nothing to clean up.
 */
#include "services/CEffectManagerBase.h"

#include "platform/core/Log.h"
#include "util/CLifeController.h"
#include "util/CSceneUtil.h"

void CEffectManagerBase::Awake() { EffectManagerBaseInstance = this; }

platform::SceneObject* CEffectManagerBase::StartFailEmojiEffect(Vec3 pos) {
  platform::SceneObject* emoji_template = FailEmoji.Get();
  if (emoji_template == nullptr) {
    // The flag keeps this to one warning per manager, however often the effect is asked for.
    if (!ReportedNoFailEmoji) {
      ReportedNoFailEmoji = true;
      platform::Log::DiagWarning("CEffectManagerBase on '" + GetSceneObject().Path() +
                                 "': FailEmoji is not assigned; no fail emoji is shown");
    }
    return nullptr;
  }
  platform::SceneObject& emoji = CSceneUtil::Clone(*emoji_template);
  platform::Transform& tr = emoji.GetTransform();
  tr.SetLocalScale(tr.LocalScale() * 4.0f);
  tr.SetPosition(pos);
  CLifeController& life = emoji.AddComponent<CLifeController>();
  life.LifeTimeSec = 30.0f;
  // A caller that keeps this pointer must let go of it before the 30 s are up.
  return &emoji;
}
