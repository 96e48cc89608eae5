#pragma once
// Dresses a disc in the skin the player wears: the skin's picture on the disc's face and its
// colour on the body. The colour is also the tint of what belongs to the discs: the selection
// ring, the aim lines and the hit sparks read it from here, in one place.
#include <optional>

#include "app/CSkinCatalog.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

class CDiscSkin : public platform::Component {
  DP_COMPONENT(CDiscSkin)

  platform::Ref<CSkinCatalog> Catalog;
  platform::Ref<platform::MeshRenderer> Body;  // the puck, in the skin's colour
  platform::Ref<platform::MeshRenderer> Face;  // a decal on the top showing the picture; off until dressed
  platform::Ref<platform::MeshRenderer> Ring;  // the selection ring, in a light tint

  template <class V>
  void Visit(V& v) {
    v("Catalog", Catalog);
    v("Body", Body);
    v("Face", Face);
    v("Ring", Ring);
  }

  // Dresses the disc before its first frame: every level's discs wear the skin chosen last.
  void Start() override { Dress(); }
  void Dress();
  int GetSkin() const { return Skin; }

  // The colour of the skin worn by the discs; nothing until a disc has been dressed, and then the
  // authored colours stay.
  static std::optional<Rgba> Tint() { return CurrentTint; }
  // `color` moved `amount` of the way to white (alpha kept): the lighter shades of the tint that
  // rings and lines use.
  static Rgba Lighter(Rgba color, float amount);
  static void ResetTint() { CurrentTint.reset(); }

 private:
  int Skin = -1;
  static inline std::optional<Rgba> CurrentTint;
};
