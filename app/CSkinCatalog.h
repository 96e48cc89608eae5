#pragma once
// The disc skins on sale: a typed resource file ({"type": "SkinCatalog"}, written by
// tools/gen_skins.py) that the shop lists and the discs dress from. A skin's colour, which tints
// what belongs to the disc, is the accurate colour of its picture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/SSkinInfo.h"
#include "foundation/Types.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

class CUserPersistentData;

class CSkinCatalog final : public platform::Object {
 public:
  int32_t DefaultSkin = 0;        // worn when the stored choice names nothing wearable
  std::vector<std::string> Tabs;  // the shop's lists, in order
  std::vector<SSkinInfo> Skins;

  template <class V>
  void Visit(V& v) {
    v("DefaultSkin", DefaultSkin);
    v("Tabs", Tabs);
    v("Skins", Skins);
  }

  // The skin of that id (the first, should two share it), or nullptr.
  const SSkinInfo* Find(int id) const;
  // Free skins are owned by everyone; the others once bought.
  bool IsOwned(const SSkinInfo& skin, CUserPersistentData& data) const;
  // The skin the player wears: the stored choice when it names a skin they own, else the default.
  int WornSkin(CUserPersistentData& data) const;

  // The skin's picture (loaded through the resources once), or nullptr when it has none.
  std::shared_ptr<platform::Texture> Picture(int id);
  // A picture made by code, used instead of the file.
  void SetPicture(int id, std::shared_ptr<platform::Texture> picture);
  // The accurate colour of the skin's picture, worked out once; white without a picture.
  Rgba Color(int id);

 private:
  std::map<int, std::shared_ptr<platform::Texture>> pictures_;
  std::map<int, Rgba> colors_;
};
