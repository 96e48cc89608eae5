#pragma once
// Points a world label (CObjectGUI on Follower) at the active level's object that carries Tag
// ("GoalPost"): at each level the label follows that level's goal post, and it shows again when
// the post comes back after it was switched off. Sits above the follower, which switches itself
// off while its object is gone.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "app/CLevelObject.h"
#include "ui/CObjectGUI.h"

class CGoalLabel : public platform::Component {
  DP_COMPONENT(CGoalLabel)

  platform::Ref<CObjectGUI> Follower;
  std::string Tag = "GoalPost";

  template <class V>
  void Visit(V& v) {
    v("Follower", Follower);
    v("Tag", Tag);
  }

  void Update() override;

  platform::SceneObject* Target() const { return TargetObject.Get(); }

 private:
  platform::Ref<CLevelObject> Level;
  platform::Ref<platform::SceneObject> TargetObject;
};
