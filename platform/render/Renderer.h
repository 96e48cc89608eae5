#pragma once
// The base of every component that draws (MeshRenderer, LineRenderer, ParticleSystem). Enabling
// and disabling the component switches its drawing. It draws with a shared material until code
// asks for GetMaterial(), which gives the renderer its own instance (made on first access), so
// writes to it leave other renderers of the same material as they were.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Component {
 public:
  // The material drawn with: the renderer's instance once it has one, else the shared one, else
  // the renderer kind's default.
  const std::shared_ptr<Material>& SharedMaterial() const;
  // Draws with `material` from now on (dropping any instance). nullptr: the default.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own instance of its material, made on first access.
  Material& GetMaterial();
  bool HasMaterialInstance() const { return instance_; }

  // The box around what it draws, in world space; empty (zero extents at the object's position)
  // when it draws nothing.
  virtual Bounds WorldBounds() const = 0;

  bool CastShadows = true;
  bool ReceiveShadows = true;
  // Among transparent things, a higher order draws later (on top).
  int SortingOrder = 0;

 protected:
  // Lists the renderer's own fields; derived classes call it from their Visit.
  template <class V>
  void VisitRenderer(V& v) {
    std::string key = material_key_;
    v("Material", key);
    v("CastShadows", CastShadows);
    v("ReceiveShadows", ReceiveShadows);
    v("SortingOrder", SortingOrder);
    if (key != material_key_) SetMaterialKey(key);
  }
  virtual std::shared_ptr<Material> DefaultMaterial() const = 0;

 private:
  void SetMaterialKey(const std::string& key);

  std::string material_key_;
  mutable std::shared_ptr<Material> material_;
  bool instance_ = false;
};

}  // namespace platform
