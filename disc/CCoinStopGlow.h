#pragma once
// While a disc is aimed, the coins near the point where it would stop glow, so the player sees
// which pull collects them. The coins of the level are filed by cell in the grid object map over
// the ground (a CGenericGridMap and a CGenericObjectMap, on this object or named); each aiming
// frame reads the rows of cells around the predicted stop instead of every coin. Coins that move
// (a coin train) are filed again when they change cell. The glow fades in and out and breathes.
#include <vector>

#include "foundation/Types.h"
#include "motion/CGenericMapIndex.h"
#include "motion/CGenericObjectMap.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

class CDiscLevelProcessor;

class CCoinStopGlow : public platform::Component {
  DP_COMPONENT(CCoinStopGlow)

  platform::Ref<CGenericObjectMap> CoinMap;  // none: the one on this object
  float GlowRadiusMeter = 1.3f;              // coins this near the stop glow
  Rgba GlowEmission{1.0f, 0.72f, 0.18f, 1.0f};  // light added at full glow
  float GlowScale = 1.3f;                    // the coin's face grows to this at full glow
  float FadePerSec = 6.0f;                   // glow change per second
  float PulsePerSec = 2.5f;                  // breaths per second
  int CoinKey = 0;                           // the kind coins are filed under

  template <class V>
  void Visit(V& v) {
    v("CoinMap", CoinMap);
    v("GlowRadiusMeter", GlowRadiusMeter);
    v("GlowEmission", GlowEmission);
    v("GlowScale", GlowScale);
    v("FadePerSec", FadePerSec);
    v("PulsePerSec", PulsePerSec);
    v("CoinKey", CoinKey);
  }

  void Update() override;

  // The stop predicted for the aim in hand; false when no disc is being aimed.
  static bool AimedStop(CDiscLevelProcessor& processor, const platform::SceneObject* ground, Vec3& stop);
  // How much a coin glows now (0..1); 0 for one it does not know.
  float GlowOf(const platform::SceneObject& coin) const;
  int FiledCoinCount() const;

 private:
  struct Face {
    platform::Ref<platform::MeshRenderer> renderer;
    Rgba base_emission{0.0f};
    Vec3 base_scale{1.0f};
  };
  struct Coin {
    platform::Ref<platform::SceneObject> object;
    std::vector<Face> faces;
    CGenericMapIndex cell;
    Vec3 filed_at{0.0f};
    bool filed = false;
    float glow = 0.0f;
    bool wanted = false;
  };
  CGenericObjectMap* Map();
  void LoadCoins(platform::SceneObject& level);
  void Refile(CGenericObjectMap& map, Coin& c);
  void Show(Coin& c, float pulse);

  std::vector<Coin> coins_;
  GenericObjectList found_;
  bool loaded_ = false;
  bool any_glow_ = false;
};
