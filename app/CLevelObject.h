#pragma once
// The component on a level's root: the level's look (fog, sky), whether a restart reloads the
// scene, and the cache of the level's tagged parts. The level manager calls LoadLevelObjects once
// at discovery, DisposeAllLevelSpecificGarbage before each showing and when leaving, and
// MakeActive at each showing.
#include <memory>
#include <string>

#include "app/CFogSettings.h"
#include "app/CPostProcessingSettings.h"
#include "app/CTaggedObjectCacher.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

class CGameManagerBase;

class CLevelObject : public platform::Component {
  DP_COMPONENT(CLevelObject)

  CFogSettings FogSettings;
  std::shared_ptr<platform::Material> mSkybox;
  bool UseSkybox = false;
  Rgba AmbientLightColor{0.5f, 0.5f, 0.5f, 1.0f};  // declared; nothing applies it
  float AmbientLightIntensity = 0.2f;              // declared; nothing applies it
  bool RequireSceneReloadAtRestart = true;
  CPostProcessingSettings PostProcessingSettings;

  template <class V>
  void Visit(V& v) {
    v("FogSettings", FogSettings);
    std::string sky = mSkybox ? platform::Materials::KeyOf(mSkybox) : std::string();
    v("mSkybox", sky);
    mSkybox = sky.empty() ? nullptr : platform::Materials::Find(sky);
    v("UseSkybox", UseSkybox);
    v("AmbientLightColor", AmbientLightColor);
    v("AmbientLightIntensity", AmbientLightIntensity);
    v("RequireSceneReloadAtRestart", RequireSceneReloadAtRestart);
    v("PostProcessingSettings", PostProcessingSettings);
  }

  virtual void LoadLevelObjects();
  virtual void MakeActive(CGameManagerBase& game_manager);
  virtual void DisposeAllLevelSpecificGarbage() {}

  CTaggedObjectCacher& GetTaggedObjectCacher() { return TaggedObjectCacher; }

 protected:
  CTaggedObjectCacher TaggedObjectCacher;
};
