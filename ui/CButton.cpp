#include "ui/CButton.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void CButton::Awake() {
  if (Id == -1) Id = GetSceneObject().SiblingIndex();
  mButton = GetSceneObject().GetComponent<platform::ui::Button>();
  if (!mButton) {
    platform::Log::DiagError("CButton on '" + GetSceneObject().Path() +
                             "' has no Button on its object; it never clicks");
    return;
  }
  // Through a reference: the engine button may outlive this component.
  mButton->OnClick().AddListener([self = platform::Ref<CButton>(this)] {
    if (CButton* b = self.Get()) b->OnClicked();
  });
}

void CButton::OnClicked() { ButtonClickedDelegate.Invoke(Id); }

platform::ui::Button* CButton::GetButton() {
  if (!mButton) return GetSceneObject().GetComponent<platform::ui::Button>();
  return mButton.Get();
}
