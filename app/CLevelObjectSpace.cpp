/*
 * Switches a level's scene object on or off and copies its fog settings to the game manager.
 */
#include "app/CLevelObjectSpace.h"

#include "app/CGameManagerBase.h"
#include "app/CLevelObject.h"
#include "platform/core/Log.h"

void CLevelObjectSpace::LoadLevelObjects(CGameManagerBase& game_manager) {
  platform::SceneObject* o = LevelSceneObject.Get();
  CLevelObject* lo = o ? o->GetComponent<CLevelObject>() : nullptr;
  // A dead reference and an object without the component both end here, leaving the manager's fog
  // unchanged.
  if (!lo) {
    platform::Log::DiagError("CLevelObjectSpace '" + LevelSceneObjectName + "': no level object to take the fog from");
    return;
  }
  game_manager.FogSettings = lo->FogSettings;
}

void CLevelObjectSpace::SetActive(bool is_active) {
  if (platform::SceneObject* o = LevelSceneObject.Get()) o->SetActive(is_active);
}
