#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
  if (!material_) {
    if (!material_key_.empty())
      // Reported here rather than when the key was written: fields may be written before the
      // component is attached to its object.
      ReportAuthoredField(std::string(TypeName()) + ".Material", "no material '" + material_key_ + "'; drawing with the default");
    material_ = DefaultMaterial();
  }
  return material_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  instance_ = false;
  material_ = std::move(material);
  material_key_ = material_ ? Materials::KeyOf(material_) : std::string();
}

Material& Renderer::GetMaterial() {
  if (!instance_) {
    material_ = SharedMaterial()->Clone();
    instance_ = true;
    // Registered (weakly) so that a clone of this renderer starts from the same look.
    material_key_ = Materials::KeyOf(material_);
  }
  return *material_;
}

void Renderer::SetMaterialKey(const std::string& key) {
  instance_ = false;
  material_key_ = key;
  material_.reset();
  if (key.empty()) return;
  material_ = Materials::Find(key);
}

}  // namespace platform
