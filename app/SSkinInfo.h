#pragma once
// One disc skin of the catalogue.
#include <cstdint>
#include <string>

struct SSkinInfo {
  int32_t Id = 0;       // what the stored settings name: stable across versions
  std::string Name;     // shown in the shop
  std::string Tab;      // the shop list it is shown in ("Colours", "Patterns")
  int32_t Price = 0;    // in coins; 0 is free, worn from the start
  std::string Texture;  // its picture under Resources/Textures ("Skins/Ocean")

  template <class V>
  void Visit(V& v) {
    v("Id", Id);
    v("Name", Name);
    v("Tab", Tab);
    v("Price", Price);
    v("Texture", Texture);
  }
};
