#include "ui/CProgressbarRacer.h"

#include "platform/core/SceneObject.h"

void CProgressbarRacer::Awake() { ThisRect = &platform::ui::EnsureRectTransform(GetSceneObject()); }

void CProgressbarRacer::SetPosition(float normalized_position) {
  // An icon copied inactive has had no creation yet; its rectangle is found here then.
  if (!ThisRect) ThisRect = &platform::ui::EnsureRectTransform(GetSceneObject());
  ThisRect->SetAnchors({normalized_position, 0.5f}, {normalized_position, 0.5f});
}
