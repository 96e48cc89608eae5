/*
 * Finds an object's descendants by tag and keeps weak references to them in one list per tag.
 * Caching and destroying search the hierarchy afresh, while switching, fetching and cloning read
 * only the stored lists, so a tag has to be cached before those calls have anything to work on.
 */
#include "app/CTaggedObjectCacher.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace {

void Search(platform::SceneObject& parent, const std::string& tag, std::vector<platform::SceneObject*>& out) {
  for (platform::SceneObject* child : parent.Children()) {
    // Only the child's own flag counts. An inactive child is left out, yet its descendants are
    // still searched; the starting parent itself is not tested.
    if (child->CompareTag(tag) && child->ActiveSelf()) out.push_back(child);
    Search(*child, tag, out);
  }
}

}  // namespace

CTaggedObjectCacher::Entries& CTaggedObjectCacher::GetObjectsOfGivenTag(const std::string& tag) {
  // Even a lookup inserts an unknown tag. The returned reference stays valid when other tags are
  // added, because map nodes do not move.
  return ObjectsMap[tag];
}

std::vector<platform::SceneObject*> CTaggedObjectCacher::FindTagged(platform::SceneObject& parent,
                                                                   const std::string& tag) {
  std::vector<platform::SceneObject*> out;
  Search(parent, tag, out);
  return out;
}

void CTaggedObjectCacher::CacheChildGameObjectsForGivenTag(platform::SceneObject& parent, const std::string& tag) {
  Entries& list = GetObjectsOfGivenTag(tag);
  // Appends without clearing, so caching the same parent twice lists its objects twice.
  for (platform::SceneObject* o : FindTagged(parent, tag)) list.emplace_back(o);
}

void CTaggedObjectCacher::DestroyAllActiveChildsObjectsForGivenTag(platform::SceneObject& parent,
                                                                  const std::string& tag) {
  // The search is complete before the first Destroy, so no child list is being walked while
  // objects go.
  for (platform::SceneObject* o : FindTagged(parent, tag)) o->GetWorld().Destroy(*o);
}

void CTaggedObjectCacher::SetActiveAllGameObjectForGivenTag(const std::string& tag, bool val) {
  for (auto& e : GetObjectsOfGivenTag(tag))
    if (platform::SceneObject* o = As<platform::SceneObject>(e)) o->SetActive(val);
}

void CTaggedObjectCacher::SetActiveAllComponentForGivenTag(const std::string& tag, bool val) {
  // Switches the whole scene object that owns the component, not the component alone.
  for (auto& e : GetObjectsOfGivenTag(tag))
    if (platform::Component* c = As<platform::Component>(e)) c->GetSceneObject().SetActive(val);
}

platform::SceneObject* CTaggedObjectCacher::GetGameObjectAtForGivenTag(const std::string& tag, size_t ind) {
  return As<platform::SceneObject>(GetObjectsOfGivenTag(tag).at(ind));
}

platform::SceneObject& CTaggedObjectCacher::CloneOne(platform::SceneObject& source, bool is_active,
                                                    bool make_sibling) {
  platform::World& world = source.GetWorld();
  const auto& t = source.GetTransform();
  platform::SceneObject& copy = world.Instantiate(source, t.Position(), t.Rotation());
  copy.SetName("cloned " + source.GetName());
  copy.SetActive(is_active);
  if (make_sibling) copy.SetParent(source.Parent(), true);
  return copy;
}

std::vector<platform::SceneObject*> CTaggedObjectCacher::CloneAllGameObjectsForGivenTag(const std::string& tag,
                                                                                       bool is_active,
                                                                                       bool make_sibling) {
  std::vector<platform::SceneObject*> out;
  // The copies go only into the result, so the tag's list does not grow during this loop.
  for (auto& e : GetObjectsOfGivenTag(tag)) {
    platform::SceneObject* source = As<platform::SceneObject>(e);
    // Skipped entries leave no gap, so positions in the result can differ from those in the tag's
    // list.
    if (!source) continue;
    out.push_back(&CloneOne(*source, is_active, make_sibling));
  }
  return out;
}
