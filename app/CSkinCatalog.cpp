#include "app/CSkinCatalog.h"

#include "app/CUserPersistentData.h"
#include "platform/assets/Resources.h"
#include "util/CTextureUtil.h"

const SSkinInfo* CSkinCatalog::Find(int id) const {
  for (const SSkinInfo& s : Skins)
    if (s.Id == id) return &s;
  return nullptr;
}

bool CSkinCatalog::IsOwned(const SSkinInfo& skin, CUserPersistentData& data) const {
  return skin.Price <= 0 || data.IsSkinOwned(skin.Id);
}

int CSkinCatalog::WornSkin(CUserPersistentData& data) const {
  const int chosen = data.GetSelectedSkin();
  if (const SSkinInfo* s = Find(chosen); s && IsOwned(*s, data)) return chosen;
  return DefaultSkin;
}

std::shared_ptr<platform::Texture> CSkinCatalog::Picture(int id) {
  if (auto it = pictures_.find(id); it != pictures_.end()) return it->second;
  std::shared_ptr<platform::Texture> picture;
  const SSkinInfo* skin = Find(id);
  platform::Resources* resources = platform::Resources::Current();
  // A missing picture is reported by the resources, once, since the result is kept.
  if (skin && !skin->Texture.empty() && resources) picture = resources->LoadTexture("Textures/" + skin->Texture);
  pictures_[id] = picture;
  return picture;
}

void CSkinCatalog::SetPicture(int id, std::shared_ptr<platform::Texture> picture) {
  pictures_[id] = std::move(picture);
  colors_.erase(id);
}

Rgba CSkinCatalog::Color(int id) {
  if (auto it = colors_.find(id); it != colors_.end()) return it->second;
  Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
  // The outside of the face is transparent and left out; shades within 0.1 of each other are one
  // colour, so the gloss and the rim do not split the face's own colour.
  if (std::shared_ptr<platform::Texture> picture = Picture(id))
    color = CTextureUtil::GetAccurateColor(*picture, 0.1f, 0.1f);
  color.a = 1.0f;
  colors_[id] = color;
  return color;
}
