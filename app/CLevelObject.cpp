/*
 * Copies a level's fog into the game manager and, when UseSkybox is set, installs its sky and
 * refreshes the environment.
 */
#include "app/CLevelObject.h"

#include "app/CGameManagerBase.h"
#include "platform/render/RenderSettings.h"

void CLevelObject::LoadLevelObjects() { TaggedObjectCacher = CTaggedObjectCacher(); }

void CLevelObject::MakeActive(CGameManagerBase& game_manager) {
  game_manager.FogSettings = FogSettings;
  if (UseSkybox) {
    platform::RenderSettings::SetSkybox(mSkybox);
    platform::RenderSettings::RefreshEnvironment();
  }
}
