#pragma once
// Stateless helpers over the scene graph, the shared random generator, the physics world, the
// camera and the screen, renderers and the interface toolkit, and a few pieces of geometry and
// text formatting.
//
// Throughout:
// - Random means the engine's one shared generator (platform::Random), so a seeded run repeats:
//   a float draw in [min, max] includes both ends, a value draw lies in [0, 1].
// - Operations that take an object by name search the active scene objects by name (a path
//   with "/" selects a child by its path).
// - Destroying outright takes effect at the end of the frame; the Immediate variants at once.
// - A plain clone of a template is named "cloned " followed by the template's name.
// - Operations the callers must not hand a missing object (or an impossible argument) throw
//   std::invalid_argument naming the operation, rather than reading through a null pointer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Bounds.h"
#include "platform/ui/UiGeometry.h"
#include "ui/anim/CDelegate.h"
#include "util/EDirection.h"

// A callback that takes one int: the argument a button was wired with.
using ButtonClickArgDelegate = CDelegate<int>;

namespace platform {
class Camera;
class ParticleSystem;
namespace ui {
class Button;
class Image;
class Text;
}
}  // namespace platform

class CObjectPoolingSystem;

// The values of an enumeration, for the random choices. Specialise it with
//   template <> struct CEnumValues<EKind> { static constexpr std::array Values{EKind::A, ...}; };
// or give the enumeration a last member `Count`: its values are then 0 .. Count - 1.
template <class T>
struct CEnumValues;

template <>
struct CEnumValues<EDirection> {
  static constexpr std::array Values{EDirection::Forward,      EDirection::Backward,    EDirection::Left,
                                     EDirection::Right,        EDirection::ForwardRight, EDirection::ForwardLeft,
                                     EDirection::BackwardRight, EDirection::BackwardLeft};
};

class CSceneUtil {
 public:
  CSceneUtil() = delete;

  // ================================================================ cloning and destroying

  // A plain clone at the top level with the template's world position, rotation and active flag.
  static platform::SceneObject& Clone(const platform::SceneObject& obj);
  // A plain clone at the top level, at world position `pos` with rotation `qua`.
  static platform::SceneObject& Clone(const platform::SceneObject& obj, Vec3 pos, glm::quat qua);
  // A plain clone placed at the world position and rotation of `tr`.
  static platform::SceneObject& Clone(const platform::SceneObject& obj, const platform::Transform& tr);
  // A hand-out from the pool, then active flag = `is_active`. A missing object gives none. With
  // no pool the object is plainly cloned, and that is reported.
  static platform::SceneObject* Clone(platform::SceneObject* obj, CObjectPoolingSystem* pool, bool is_active);
  static platform::SceneObject* CloneFromObjectPool(platform::SceneObject* obj, CObjectPoolingSystem* pool,
                                                    bool is_active);
  // The positioned hand-out, then the active flag.
  static platform::SceneObject* Clone(platform::SceneObject* obj, CObjectPoolingSystem* pool, bool is_active,
                                      Vec3 pos, glm::quat rotation);

  // Outright, at the end of the frame. A missing object is skipped.
  static void Destroy(platform::SceneObject* obj);
  static void DestroyImmediate(platform::SceneObject* obj);
  // Through the pool: switched off and kept (ReturnObject(obj, false)). With no pool the object
  // is switched off and destroyed outright, and that is reported.
  static void Destroy(platform::SceneObject* obj, CObjectPoolingSystem* pooling_system);
  static void Destroy(platform::SceneObject* obj, CObjectPoolingSystem* pooling_system, bool return_to_pool);
  // Every descendant of `parent` tagged `tag` (as GetChildObjectWithTag finds them), outright.
  static void DestroyChildsWithTag(platform::SceneObject& parent, std::string_view tag);

  // Every T on `obj`, at the end of the frame.
  template <class T>
  static void DestroyComponentOn(platform::SceneObject& obj) {
    std::vector<T*> found;
    obj.GetComponents(found);
    for (T* c : found) obj.GetWorld().Destroy(AsComponent(*c));
  }
  // Every T on `obj` and on its active descendants, at the end of the frame.
  template <class T>
  static void DestroyComponentOnAndChilds(platform::SceneObject& obj) {
    std::vector<T*> found;
    CollectOnAndActiveChildren(obj, found);
    for (T* c : found) obj.GetWorld().Destroy(AsComponent(*c));
  }
  // Every T on `obj`, at once.
  template <class T>
  static void RemoveComponentsImmediate(platform::SceneObject& obj) {
    std::vector<T*> found;
    obj.GetComponents(found);
    for (T* c : found) obj.GetWorld().DestroyImmediate(AsComponent(*c));
  }
  // Every T on `obj` and on its active descendants, at once.
  template <class T>
  static void RemoveComponentsOnOrChildrenImmediate(platform::SceneObject& obj) {
    std::vector<T*> found;
    CollectOnAndActiveChildren(obj, found);
    for (T* c : found) obj.GetWorld().DestroyImmediate(AsComponent(*c));
  }

  // ================================================================ activity and hierarchy

  // Sets the active flag; a missing object is skipped.
  static void SetActive(platform::SceneObject* obj, bool en);
  static void SetActive(std::span<platform::SceneObject* const> list, bool en);
  static void SetActive(const std::vector<platform::Ref<platform::SceneObject>>& list, bool en);
  // The object's own flag.
  static bool GetActive(const platform::SceneObject& obj) { return obj.ActiveSelf(); }
  // Active, its ancestors taken into account.
  static bool GetActiveInHierarchy(const platform::SceneObject& obj) { return obj.ActiveInHierarchy(); }
  // The root of `obj`'s hierarchy (`obj` itself without a parent).
  static platform::SceneObject& GetParentObject(platform::SceneObject& obj) { return obj.Root(); }
  // The name of the root, walking up from the parent; `obj` must have one.
  static const std::string& GetParentName(const platform::SceneObject& obj);
  // Makes `child` a child of `parent`, keeping its world placement.
  static void SetParent(platform::SceneObject* parent, platform::SceneObject& child);
  // World position, world rotation and local scale.
  static void CopyTransform(const platform::Transform& src, platform::Transform& dest);
  // Local scale = (scale, scale, scale).
  static void SetScale(platform::SceneObject& obj, float scale);
  // Enables or disables every collider on the object and on its active descendants.
  static void ColliderControlOnOrChilderen(platform::SceneObject& game_object, bool val);
  // The same for renderers (meshes, lines, particle systems).
  static void RendererControlOnOrChilderen(platform::SceneObject& game_object, bool val);

  // ================================================================ finding

  // The active scene object with that name (or path), or none.
  static platform::SceneObject* Find(std::string_view name);
  // The first direct child with that name, or none.
  static platform::SceneObject* FindChild(const platform::SceneObject& obj, std::string_view name);
  // `obj` if it has the tag, else its first direct child with the tag, else none.
  static platform::SceneObject* FindObjectWithTag(platform::SceneObject& obj, std::string_view tag);
  // Appends every descendant with the tag, depth first: each child, then its own descendants.
  static void GetChildObjectWithTag(const platform::SceneObject& parent, std::string_view _tag,
                                    std::vector<platform::SceneObject*>& ret);

  // The text (image) of the descendant at path `name` under `obj`, or none.
  static platform::ui::Text* FindTextInChilds(const platform::SceneObject& obj, std::string_view name);
  static platform::ui::Image* FindImageInChilds(const platform::SceneObject& obj, std::string_view name);
  // A new list of the particle systems on `obj` and its active descendants.
  static std::vector<platform::ParticleSystem*> FindParticleSystemInChilds(const platform::SceneObject& obj);

  // The object's T, else the nearest T among its ancestors.
  template <class T>
  static T* GetComponentOnOrParant(const platform::SceneObject& game_object) {
    return game_object.GetComponentInParent<T>();
  }
  // The object's T, else the first T among its descendants (depth first).
  template <class T>
  static T* GetComponentOnOrChildren(const platform::SceneObject& game_object) {
    return game_object.GetComponentInChildren<T>();
  }
  // The object's first T (if any), then every T on the object and its active descendants: the
  // object's first T comes twice, as callers have always received it.
  template <class T>
  static std::vector<T*> GetComponentsOnOrChildren(const platform::SceneObject& game_object) {
    std::vector<T*> ret;
    if (T* first = game_object.GetComponent<T>()) ret.push_back(first);
    CollectOnAndActiveChildren(game_object, ret);
    return ret;
  }
  // A new list with the array's entries in order.
  template <class Array>
  static auto ArrayToList(const Array& objects) {
    using std::begin;
    using std::end;
    using T = std::decay_t<decltype(*begin(objects))>;
    return std::vector<T>(begin(objects), end(objects));
  }

  // ================================================================ random

  // Uniform in [min, max_inclusize].
  static int GetRandomRange(int min, int max_inclusize) { return platform::Random::RangeInt(min, max_inclusize); }
  static float GetRandomRange(float min, float max_inclusize) { return platform::Random::Range(min, max_inclusize); }
  // +1 when a value draw is >= 0.5, else -1.
  static int GetRandomSign() { return platform::Random::Value() >= 0.5f ? 1 : -1; }
  // A chance of `infectionRecoveryPercent` percent.
  static bool IsWithinRandomPercent(float infectionRecoveryPercent);
  // A float draw in [(1 - percent/100) val, (1 + percent/100) val].
  static float RandomTolerance(float val, float percent);
  // `count` distinct integers of [range_min, range_max] in the order first drawn. More than the
  // range holds is refused (std::invalid_argument): the draw could never end.
  static std::vector<int> GetUniqueRandonNumbers(int range_min, int range_max, int count);
  // A run of `count` neighbouring integers around a random start s: s, s - 1, s + 1, s - 2, ...,
  // clipped at the range's ends. `group` has no effect. More than the range holds is refused.
  static std::vector<int> GetUniqueRandonNumbers(int range_min, int range_max, int count, int group);

  // A uniformly chosen entry; an empty list throws std::out_of_range.
  template <class List>
  static auto PickRandomObjectInList(const List& list) {
    using std::size;
    const auto n = static_cast<int>(size(list));
    if (n == 0) throw std::out_of_range("PickRandomObjectInList: the list is empty");
    auto it = std::begin(list);
    std::advance(it, platform::Random::RangeInt(0, n - 1));
    return *it;
  }
  template <class T>
  static std::span<const T> EnumValues() {
    if constexpr (requires { CEnumValues<T>::Values; }) {
      return std::span<const T>(CEnumValues<T>::Values);
    } else {
      static_assert(requires { T::Count; }, "specialise CEnumValues<T> or give the enumeration a last member Count");
      static const auto values = [] {
        std::array<T, static_cast<size_t>(T::Count)> a{};
        for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<T>(i);
        return a;
      }();
      return std::span<const T>(values);
    }
  }
  // A uniformly chosen value of T.
  template <class T>
  static T ChooseRandomInEnum() {
    return PickRandomObjectInList(EnumValues<T>());
  }
  // Up to 101 picks for a value not in `exception_list`: true with it in `ret`; false (`ret`
  // unchanged) when every pick was excluded.
  template <class T>
  static bool ChooseRandomInEnum(const std::vector<T>& exception_list, T& ret) {
    for (int i = 0; i < 101; ++i) {
      T pick = ChooseRandomInEnum<T>();
      if (!Contains(exception_list, pick)) {
        ret = pick;
        return true;
      }
    }
    return false;
  }
  // `probabs` is a sequence of (value, percentage) pairs, walked in order against a uniform
  // integer r of [0, 100] with a running sum s: the entry with s < r <= s + p is chosen. r = 0
  // never matches, and whatever the percentages leave short of 100 is the chance of false.
  // An entry whose value is in `exception_list` is passed over (its share still counts), so an
  // excluded value is never chosen and its share becomes part of the chance of false.
  template <class T, class Probabs>
  static bool ChooseRandomInEnumWithProbabilites(const std::vector<T>& exception_list, const Probabs& probabs,
                                                 T& ret) {
    const int r = platform::Random::RangeInt(0, 100);
    double s = 0.0;
    for (const auto& [value, percent] : probabs) {
      const double p = static_cast<double>(percent);
      if (s < r && r <= s + p && !Contains(exception_list, static_cast<T>(value))) {
        ret = static_cast<T>(value);
        return true;
      }
      s += p;
    }
    return false;
  }
  // A random point on a ground plane object (y = 0); `height` = the top of its mesh. The object
  // must show a mesh.
  static Vec3 GetRandomPositionWithinBounds(const platform::SceneObject& groundPlane, float& height);

  // ================================================================ platform, parsing, types

  static bool IsAndroid();
  static bool IsIOS();
  static bool IsOSXEditor();
  static bool IsWindowsEditor();
  static bool IsMobile() { return IsAndroid() || IsIOS(); }
  // True exactly for "1".
  static bool ParseBool(std::string_view str) { return str == "1"; }
  static std::string ParseString(bool val) { return val ? "1" : "0"; }
  // Invariant culture; a malformed text throws std::invalid_argument.
  static int ParseInt(std::string_view str);
  static float ParseFloat(std::string_view str);
  static double ParseDouble(std::string_view str);
  template <class PotentialBase, class PotentialDescendant>
  static constexpr bool IsSameOrSubclass() {
    return std::is_base_of_v<PotentialBase, PotentialDescendant> || std::is_same_v<PotentialBase, PotentialDescendant>;
  }
  template <class PotentialBase, class PotentialDescendant>
  static constexpr bool IsSameClass() {
    return std::is_same_v<PotentialBase, PotentialDescendant>;
  }
  // A new component of the registered type of that name, or none.
  static std::unique_ptr<platform::Component> CreateObjectByName(std::string_view class_name);
  // The layer number of a layer name (-1, reported, for an unknown one).
  static int GetLayer(std::string_view layer_name);
  static void SetTimeScale(float val);
  static bool IsNumberPowerOfTwo(int number);
  static bool CheckRange(float val, float lower, float upper) { return lower <= val && val <= upper; }

  // ================================================================ camera and screen

  // Where the camera's ray through the screen position meets the ground plane y = 0 (the ray's
  // origin when it runs parallel to the ground).
  static Vec3 GetWorldPos(const platform::Camera& cam, Vec3 screenPos);
  // The screen position of a world point as fractions of the screen's width and height.
  static void GetWorldToScreenPos(const platform::Camera& cam, Vec3 pos, float& x, float& y);
  // The viewport position of a world point.
  static void GetWorldToViewPortPos(const platform::Camera& cam, Vec3 pos, float& x, float& y);
  // The direction from the camera to `target` points along the camera's forward direction.
  static bool IsInFrontOfCam(const platform::Camera& cam, Vec3 target);
  static bool IsInFrontOfCam(const platform::Camera& cam, const platform::Transform& target);
  // The point's screen position lies inside the screen shrunk on every side by
  // `screen_size_percent` % of its width (left, right) and height (top, bottom), edges
  // included. Whether the point is in front of the camera is not tested.
  static bool IsInViewFrastum(const platform::Camera& camera, Vec3 position, float screen_size_percent);

  // ================================================================ sizes and bounds

  // The world bounds of the collider of the named object, or of `obj`.
  static platform::Bounds GetBoundingBox(std::string_view path);
  static platform::Bounds GetBoundingBox(const platform::SceneObject& obj);
  // The bounds of the object's mesh in the mesh's own coordinates.
  static platform::Bounds GetBoundingBoxOfMesh(const platform::SceneObject& obj);
  // The mesh size times the local scale, axis by axis.
  static Vec3 GetSize(const platform::SceneObject& obj);
  // World y + local scale y * mesh height / 2: the top of a mesh centred on the object.
  static float GetYPosition(const platform::SceneObject& obj);

  // The rectangle of the object's interface element, in its own local units.
  static platform::ui::Rect GetComponentRect(const platform::SceneObject& obj);

  // ================================================================ interface and rendering

  // The button on the active object named `button` calls `handler` on a click, instead of every
  // callback code added before (the scene's own calls stay). No such object: "Button Not Found: "
  // and the name, and nothing else.
  static void AddButtonOnClick(std::string_view button, std::function<void()> handler);
  // The same on `obj`; a missing object is reported and nothing else happens.
  static void AddButtonOnClick(platform::SceneObject* obj, std::function<void()> handler);
  // The same on a button; a missing button is ignored.
  static void AddButtonOnClick(platform::ui::Button* button, std::function<void()> handler);
  // As AddButtonOnClick(obj, ...), the click calling deleg(val).
  static void AddButtonOnClickWithArg(platform::SceneObject* obj, ButtonClickArgDelegate deleg, int val);
  // Adds `handler` (it takes the new value) to the value-changed callbacks of the toggle on the
  // active object named `toggle`; earlier callbacks stay.
  static void AddToggleHandler(std::string_view toggle, std::function<void(bool)> handler);
  // The object's image shows the picture of that name from the resource folder "Textures/".
  static void SetImageIcon(platform::SceneObject& obj, std::string_view image_name);
  static void SetAnchors(platform::SceneObject& obj, Vec2 anchor_min, Vec2 achor_max);
  // The renderer's own material instance gets colour (col.r, col.g, col.b, alpha). A missing
  // object is skipped.
  static void SetRendererColor(platform::SceneObject* obj, Rgba col, float alpha);
  // For an object with a renderer: its material colour = col.
  static void SetRendererColor(platform::SceneObject* obj, Rgba col);
  // For an object with a renderer: the named colour (float) property of its material.
  static void SetShaderColorParam(platform::SceneObject* obj, std::string_view param_name, Rgba val);
  static void SetShaderFloatParams(platform::SceneObject* obj, std::string_view param_name, float val);
  // The named vector property = (x, y, z, 0). A missing object is skipped.
  static void SetShaderVectorParams(platform::SceneObject* obj, std::string_view param_name, Vec3 val);

  // ================================================================ geometry and formatting

  // initial_pos + (v.x t, v.y t - g t^2 / 2, v.z t) for t = start, start + step, ... while
  // t <= end (times summed in floats), g the length of the physics gravity, acting along -y.
  // A step that is not positive is refused: the path would never end.
  static std::vector<Vec3> CalculateBasicTrajectory(Vec3 initial_pos, Vec3 initial_vel, float start_time_sec,
                                                    float end_time_sec, float step_time_sec);
  // The real roots of a x^2 + b x + c = 0: false (roots untouched) when there are none. `a` = 0
  // is refused (std::invalid_argument): it is no quadratic.
  static bool SolveQuadraticEquation(float a, float b, float c, float& root1, float& root2);
  // Where `other_tr` lies as seen from `ref_tr`, by the angle from its forward direction about
  // the world up, growing to the right; the forward sector is 15 degrees to the right and 10 to
  // the left.
  static EDirection GetDirection(const platform::Transform& ref_tr, const platform::Transform& other_tr);
  // Every leg with `point_insert_per_leg` points evenly inserted. The list must hold a point.
  static std::vector<Vec3> ResampleList(const std::vector<Vec3>& vec, int point_insert_per_leg);
  // The mean of the points; the list must hold a point.
  static Vec3 VectoredListAverage(const std::vector<Vec3>& vecs);
  // "(x,y,z)", each number in its shortest form.
  static std::string GetVectorString(Vec3 vec);
  // "st", "nd", "rd" for 1, 2, 3; "th" for every other value.
  static std::string GetNumberOrderSuffix(int val);
  // Seconds with one decimal, truncated: 3.99 gives "3.9".
  static std::string GetFormatedValue1(float val_sec);
  // Seconds with two decimals, truncated: 3.5 gives "3.50", 0.05 gives "0.05".
  static std::string GetFormatedValue2(float val_sec);

 private:
  template <class T>
  static bool Contains(const std::vector<T>& list, const T& value) {
    for (const T& e : list)
      if (e == value) return true;
    return false;
  }
  template <class T>
  static platform::Component& AsComponent(T& c) {
    if constexpr (std::is_base_of_v<platform::Component, T>) {
      return c;
    } else {
      return dynamic_cast<platform::Component&>(c);
    }
  }
  // The T on `obj` itself, then on its descendants that are active in the hierarchy.
  template <class T>
  static void CollectOnAndActiveChildren(const platform::SceneObject& obj, std::vector<T*>& out) {
    obj.GetComponents(out);
    for (platform::SceneObject* child : obj.Children()) child->GetComponentsInChildren(out, platform::Include::ActiveOnly);
  }
};
