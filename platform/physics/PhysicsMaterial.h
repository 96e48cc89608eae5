#pragma once
// Surface properties of a collider. Where two colliders touch, the contact uses the average of
// their frictions and the average of their bouncinesses.
namespace platform {

struct PhysicsMaterial {
  float friction = 0.6f;    // Coulomb coefficient, >= 0
  float bounciness = 0.0f;  // 0 (no bounce) .. 1 (keeps all of the normal speed)

  template <class V>
  void Visit(V& v) {
    v("Friction", friction);
    v("Bounciness", bounciness);
  }
  bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace platform
