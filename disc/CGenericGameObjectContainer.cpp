/*
 * Serves templates by key and variation number. Awake copies the authored GameObjects list into
 * EntryDict, and both lookups read only that map, so they find nothing before Awake has run and do
 * not see later changes to the list. An unknown key and a group without variations both give null.
 */
#include "disc/CGenericGameObjectContainer.h"

#include <stdexcept>
#include <string>

#include "util/CSceneUtil.h"

platform::SceneObject* CGameObjectContainerEntries::GetAt(int ind) const {
  if (Variations.empty()) return nullptr;
  // With 3 variations, ind 0 to 2 is valid and 3 throws; an empty group has already returned null
  // for the same ind.
  if (ind < 0 || static_cast<size_t>(ind) >= Variations.size())
    throw std::out_of_range("CGameObjectContainerEntries.GetAt: variation " + std::to_string(ind) + " of key " +
                            std::to_string(Key) + " is outside its " + std::to_string(Variations.size()) +
                            " variations");
  return Variations[static_cast<size_t>(ind)].Prefab.Get();
}

platform::SceneObject* CGameObjectContainerEntries::GetRandom() const {
  if (Variations.empty()) return nullptr;
  // The empty test above keeps the upper bound from becoming -1.
  const int i = CSceneUtil::GetRandomRange(0, static_cast<int>(Variations.size()) - 1);
  return Variations[static_cast<size_t>(i)].Prefab.Get();
}

void CGenericGameObjectContainer::Awake() {
  EntryDict.clear();
  for (const CGameObjectContainerEntries& e : GameObjects) {
    // emplace leaves the first entry in place and reports false for a repeated key.
    if (!EntryDict.emplace(e.Key, e).second)
      throw std::invalid_argument("CGenericGameObjectContainer on '" + GetSceneObject().Path() + "': key " +
                                  std::to_string(e.Key) + " is given twice");
  }
}

platform::SceneObject* CGenericGameObjectContainer::GetGameObject(int key, int ind) const {
  auto it = EntryDict.find(key);
  return it == EntryDict.end() ? nullptr : it->second.GetAt(ind);
}

platform::SceneObject* CGenericGameObjectContainer::GetRandomObject(int key) const {
  auto it = EntryDict.find(key);
  return it == EntryDict.end() ? nullptr : it->second.GetRandom();
}
