#pragma once
// Makes the one-off visual effects the gameplay interface shows, such as the fail emoji.
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CEffectManagerBase : public platform::Component {
  DP_COMPONENT(CEffectManagerBase)
 public:
  static inline platform::Ref<CEffectManagerBase> EffectManagerBaseInstance;

  // Template of the emoji shown when a level is lost.
  platform::Ref<platform::SceneObject> FailEmoji;

  template <class V>
  void Visit(V& v) {
    VisitEffectManager(v);
  }

  void Awake() override;

  // A plain clone of FailEmoji, four times its template's scale, at world position `pos`; it goes
  // back through the pool's destroy after 30 s. nullptr (reported) when FailEmoji is not set.
  platform::SceneObject* StartFailEmojiEffect(Vec3 pos);

 protected:
  template <class V>
  void VisitEffectManager(V& v) {
    v("FailEmoji", FailEmoji);
  }

 private:
  bool ReportedNoFailEmoji = false;
};
