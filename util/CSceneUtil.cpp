/*
 * Helpers over the scene, physics, rendering and interface layers, which keep no state here and
 * read the current world, physics and screen from the platform at each call. Cloning and removal
 * come in two levels: the overloads that take a pool pass the work to CObjectPoolingSystem, which
 * in turn uses the plain Clone to make its objects. Missing things are met in two ways. Some
 * helpers return null, log or do nothing, while those built on MeshBoundsOf or Required throw
 * std::invalid_argument with the operation and the object's path, so check which kind you call
 * before passing an object that may lack a part.
 */
#include "util/CSceneUtil.h"

#include <cmath>
#include <unordered_set>

#include "foundation/CMath.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshBounds.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "util/CObjectPoolingSystem.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

using platform::SceneObject;

namespace {

// The prefix is put before the original's name, so it stacks: a clone of "cloned Disc" is named
// "cloned cloned Disc".
SceneObject& Renamed(SceneObject& clone, const SceneObject& original) {
  clone.SetName("cloned " + original.GetName());
  return clone;
}

// The bounds are in the mesh's own space; callers that want sizes in the scene apply the object's
// scale themselves. The operation text serves only the error message.
platform::Bounds MeshBoundsOf(const SceneObject& obj, const char* operation) {
  std::optional<platform::Bounds> b = platform::MeshLocalBounds(obj);
  if (!b) throw std::invalid_argument(std::string(operation) + ": '" + obj.Path() + "' shows no mesh");
  return *b;
}

// For callers that cannot go on without the component: it returns a reference, so they need no
// null check, and throws when the component is absent.
template <class T>
T& Required(const SceneObject& obj, const char* operation, const char* what) {
  T* c = obj.GetComponent<T>();
  if (c == nullptr) throw std::invalid_argument(std::string(operation) + ": '" + obj.Path() + "' has no " + what);
  return *c;
}

}  // namespace

// ---------------------------------------------------------------- cloning and destroying

SceneObject& CSceneUtil::Clone(const SceneObject& obj) { return Renamed(obj.GetWorld().Instantiate(obj), obj); }

SceneObject& CSceneUtil::Clone(const SceneObject& obj, Vec3 pos, glm::quat qua) {
  return Renamed(obj.GetWorld().Instantiate(obj, pos, qua), obj);
}

// Takes only position and rotation from the transform; its scale is not applied to the clone.
SceneObject& CSceneUtil::Clone(const SceneObject& obj, const platform::Transform& tr) {
  SceneObject& clone = Clone(obj);
  clone.GetTransform().SetPosition(tr.Position());
  clone.GetTransform().SetRotation(tr.Rotation());
  return clone;
}

SceneObject* CSceneUtil::Clone(SceneObject* obj, CObjectPoolingSystem* pool, bool is_active) {
  SceneObject* out = nullptr;
  if (pool != nullptr) {
    // The pool reports a null object itself and returns null, so that case is not tested before
    // the call.
    out = pool->GetGameObjectFromPool(obj);
  } else if (obj == nullptr) {
    platform::Log::Error("Null Object");
  } else {
    platform::Log::DiagWarning("CSceneUtil.Clone: no object pooling system; plain clone of " + obj->GetName());
    out = &Clone(*obj);
  }
  // Pooled clones arrive switched off, so this is what turns them on; for a plain clone it can
  // also turn it off. A null result passes through untouched.
  SetActive(out, is_active);
  return out;
}

SceneObject* CSceneUtil::CloneFromObjectPool(SceneObject* obj, CObjectPoolingSystem* pool, bool is_active) {
  return Clone(obj, pool, is_active);
}

SceneObject* CSceneUtil::Clone(SceneObject* obj, CObjectPoolingSystem* pool, bool is_active, Vec3 pos,
                               glm::quat rotation) {
  SceneObject* out = nullptr;
  if (pool != nullptr) {
    out = pool->GetGameObjectFromPool(obj, pos, rotation);
  } else if (obj == nullptr) {
    platform::Log::Error("Null Object");
  } else {
    platform::Log::DiagWarning("CSceneUtil.Clone: no object pooling system; plain clone of " + obj->GetName());
    out = &Clone(*obj, pos, rotation);
  }
  // Activation comes last so that a pooled clone is already in its new place when it is switched
  // on, and does not appear for a moment where it was last used.
  SetActive(out, is_active);
  return out;
}

void CSceneUtil::Destroy(SceneObject* obj) {
  if (obj != nullptr) obj->GetWorld().Destroy(*obj);
}

void CSceneUtil::DestroyImmediate(SceneObject* obj) {
  if (obj != nullptr) obj->GetWorld().DestroyImmediate(*obj);
}

// Passing false means the object is switched off and listed by the pool, but not queued for reuse.
// Callers who want it handed out again must use the longer form with true.
void CSceneUtil::Destroy(SceneObject* obj, CObjectPoolingSystem* pooling_system) { Destroy(obj, pooling_system, false); }

void CSceneUtil::Destroy(SceneObject* obj, CObjectPoolingSystem* pooling_system, bool return_to_pool) {
  if (obj == nullptr) return;
  if (pooling_system != nullptr) {
    pooling_system->ReturnObject(obj, return_to_pool);
    return;
  }
  // Without a pool there is nowhere to keep it: it still leaves the scene at once.
  platform::Log::DiagWarning("CSceneUtil.Destroy: no object pooling system; destroying " + obj->GetName() +
                             " outright");
  // The destroy itself waits for the end of the frame, so switching off is what makes the object
  // vanish now.
  obj->SetActive(false);
  obj->GetWorld().Destroy(*obj);
}

void CSceneUtil::DestroyChildsWithTag(SceneObject& parent, std::string_view tag) {
  // Matches are gathered before anything is destroyed, so the child lists are not changed while
  // they are walked. The parent itself is not tested, but descendants at every depth are.
  std::vector<SceneObject*> found;
  GetChildObjectWithTag(parent, tag, found);
  for (SceneObject* o : found) o->GetWorld().Destroy(*o);
}

// ---------------------------------------------------------------- activity and hierarchy

void CSceneUtil::SetActive(SceneObject* obj, bool en) {
  if (obj != nullptr) obj->SetActive(en);
}

void CSceneUtil::SetActive(std::span<SceneObject* const> list, bool en) {
  for (SceneObject* o : list) SetActive(o, en);
}

void CSceneUtil::SetActive(const std::vector<platform::Ref<SceneObject>>& list, bool en) {
  // A reference whose object has been destroyed gives null, which SetActive ignores, so lists may
  // hold stale entries.
  for (const auto& o : list) SetActive(o.Get(), en);
}

// Gives the name of the topmost ancestor, not of the direct parent: for C under B under A the
// answer is "A". An object without a parent throws.
const std::string& CSceneUtil::GetParentName(const SceneObject& obj) {
  const SceneObject* o = obj.Parent();
  if (o == nullptr) throw std::invalid_argument("GetParentName: '" + obj.GetName() + "' has no parent");
  while (o->Parent() != nullptr) o = o->Parent();
  return o->GetName();
}

void CSceneUtil::SetParent(SceneObject* parent, SceneObject& child) { child.SetParent(parent, true); }

// Position and rotation are copied in world terms but scale in local terms, so under parents of
// different scale the two objects can still differ in size.
void CSceneUtil::CopyTransform(const platform::Transform& src, platform::Transform& dest) {
  dest.SetPosition(src.Position());
  dest.SetRotation(src.Rotation());
  dest.SetLocalScale(src.LocalScale());
}

void CSceneUtil::SetScale(SceneObject& obj, float scale) { obj.GetTransform().SetLocalScale(Vec3(scale)); }

void CSceneUtil::ColliderControlOnOrChilderen(SceneObject& game_object, bool val) {
  std::vector<platform::Collider*> found;
  CollectOnAndActiveChildren(game_object, found);
  for (platform::Collider* c : found) c->SetEnabled(val);
}

void CSceneUtil::RendererControlOnOrChilderen(SceneObject& game_object, bool val) {
  std::vector<platform::Renderer*> found;
  CollectOnAndActiveChildren(game_object, found);
  for (platform::Renderer* r : found) r->SetEnabled(val);
}

// ---------------------------------------------------------------- finding

platform::ui::Text* CSceneUtil::FindTextInChilds(const SceneObject& obj, std::string_view name) {
  // The result is null both when nothing lies at that path and when the object there has no text
  // component.
  SceneObject* o = obj.FindByPath(name);
  return o ? o->GetComponent<platform::ui::Text>() : nullptr;
}

platform::ui::Image* CSceneUtil::FindImageInChilds(const SceneObject& obj, std::string_view name) {
  SceneObject* o = obj.FindByPath(name);
  return o ? o->GetComponent<platform::ui::Image>() : nullptr;
}

std::vector<platform::ParticleSystem*> CSceneUtil::FindParticleSystemInChilds(const SceneObject& obj) {
  std::vector<platform::ParticleSystem*> found;
  CollectOnAndActiveChildren(obj, found);
  return found;
}

SceneObject* CSceneUtil::Find(std::string_view name) {
  platform::World* world = platform::World::Current();
  return world ? world->Find(name) : nullptr;
}

SceneObject* CSceneUtil::FindChild(const SceneObject& obj, std::string_view name) { return obj.FindChild(name); }

// Looks at the object itself and then its direct children, no deeper. Use GetChildObjectWithTag to
// search the whole tree below an object.
SceneObject* CSceneUtil::FindObjectWithTag(SceneObject& obj, std::string_view tag) {
  if (obj.CompareTag(tag)) return &obj;
  for (SceneObject* child : obj.Children())
    if (child->CompareTag(tag)) return child;
  return nullptr;
}

// Walks depth first, so a matching child comes before its own matching descendants. Results are
// appended and earlier contents of the list stay.
void CSceneUtil::GetChildObjectWithTag(const SceneObject& parent, std::string_view _tag, std::vector<SceneObject*>& ret) {
  for (SceneObject* child : parent.Children()) {
    if (child->CompareTag(_tag)) ret.push_back(child);
    GetChildObjectWithTag(*child, _tag, ret);
  }
}

// ---------------------------------------------------------------- random

bool CSceneUtil::IsWithinRandomPercent(float infectionRecoveryPercent) {
  // With 25 percent the threshold is 0.25: a draw of 0.2 succeeds and one of 0.3 fails. A draw
  // equal to the threshold succeeds.
  return static_cast<double>(infectionRecoveryPercent) * 0.01 >= static_cast<double>(platform::Random::Value());
}

float CSceneUtil::RandomTolerance(float val, float percent) {
  // For a value of 200 and 10 percent the draw lies between 180 and 220.
  return platform::Random::Range((1.0f - percent / 100.0f) * val, (1.0f + percent / 100.0f) * val);
}

namespace {
void RequireCountFits(int range_min, int range_max, int count) {
  // Both ends belong to the range, so 1 to 6 holds 6 numbers. The wider type keeps the subtraction
  // from overflowing for ranges that span most of int.
  const long long size = static_cast<long long>(range_max) - range_min + 1;
  if (count > size)
    throw std::invalid_argument("GetUniqueRandonNumbers: " + std::to_string(count) + " numbers asked of a range of " +
                                std::to_string(size < 0 ? 0 : size));
}
}  // namespace

std::vector<int> CSceneUtil::GetUniqueRandonNumbers(int range_min, int range_max, int count) {
  RequireCountFits(range_min, range_max, count);
  std::vector<int> ret;
  if (count <= 0) return ret;
  ret.reserve(static_cast<size_t>(count));
  std::unordered_set<int> taken;
  // Draws again whenever a number is already taken, so the result is in order of drawing. The
  // count check above is essential: asking for more numbers than the range holds would loop
  // forever. The nearer the count is to the size of the range, the more draws are wasted.
  while (static_cast<int>(ret.size()) < count) {
    const int n = platform::Random::RangeInt(range_min, range_max);
    if (taken.insert(n).second) ret.push_back(n);
  }
  return ret;
}

std::vector<int> CSceneUtil::GetUniqueRandonNumbers(int range_min, int range_max, int count, int group) {
  (void)group;
  RequireCountFits(range_min, range_max, count);
  std::vector<int> ret;
  if (count <= 0) return ret;
  ret.reserve(static_cast<size_t>(count));
  // Unlike the other overload, only the start is random; the rest are its neighbours, taken by
  // turns above and below. For the range 1 to 5, a count of 4 and a start of 4, the result is 4,
  // 3, 5, 2. When one side runs out the other supplies the remainder.
  const int s = platform::Random::RangeInt(range_min, range_max);
  // Held in a wider type because both counters step one past the range, which would overflow when
  // it ends at a limit of int.
  long long up = s;
  long long down = static_cast<long long>(s) - 1;
  while (static_cast<int>(ret.size()) < count) {
    if (up <= range_max) ret.push_back(static_cast<int>(up++));
    // Stops between the two pushes; otherwise the downward one could add a number too many.
    if (static_cast<int>(ret.size()) == count) break;
    if (down >= range_min) ret.push_back(static_cast<int>(down--));
  }
  return ret;
}

// The point is spread over the scaled mesh in x and z, ignoring the plane's rotation. For a
// position x of 5, a scale of 2 and a mesh 10 wide centred on 0, x falls between -5 and 15. The
// returned y is 0; the level of the surface comes back through height, and the caller has to
// combine them.
Vec3 CSceneUtil::GetRandomPositionWithinBounds(const SceneObject& groundPlane, float& height) {
  const platform::Bounds m = MeshBoundsOf(groundPlane, "GetRandomPositionWithinBounds");
  const Vec3 k = groundPlane.GetTransform().LocalScale();
  const Vec3 p = groundPlane.GetTransform().Position();
  const Vec3 size = m.Size();
  // The mesh centre is added unscaled, as the ground planes were authored against.
  const float x = p.x + platform::Random::Range(m.center.x - k.x * size.x / 2.0f, m.center.x + k.x * size.x / 2.0f);
  const float z = p.z + platform::Random::Range(m.center.z - k.z * size.z / 2.0f, m.center.z + k.z * size.z / 2.0f);
  height = p.y + k.y * size.y / 2.0f;
  return {x, 0.0f, z};
}

// ---------------------------------------------------------------- platform, parsing, types

bool CSceneUtil::IsAndroid() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

bool CSceneUtil::IsIOS() {
#if defined(__APPLE__) && TARGET_OS_IPHONE
  return true;
#else
  return false;
#endif
}

// Decided when the program is built: true in any Apple build not aimed at the iPhone family,
// whether or not an editor is running.
bool CSceneUtil::IsOSXEditor() {
#if defined(__APPLE__) && !TARGET_OS_IPHONE
  return true;
#else
  return false;
#endif
}

// Also true in 64-bit builds, since _WIN32 is defined for those too.
bool CSceneUtil::IsWindowsEditor() {
#if defined(_WIN32)
  return true;
#else
  return false;
#endif
}

int CSceneUtil::ParseInt(std::string_view str) {
  // The test is whether a value is present, so a parsed 0 is returned and not mistaken for a
  // failure.
  if (auto v = platform::ParseIntInvariant(str)) return *v;
  throw std::invalid_argument("ParseInt: '" + std::string(str) + "' is not a whole number");
}

float CSceneUtil::ParseFloat(std::string_view str) {
  if (auto v = platform::ParseFloatInvariant(str)) return *v;
  throw std::invalid_argument("ParseFloat: '" + std::string(str) + "' is not a number");
}

double CSceneUtil::ParseDouble(std::string_view str) {
  if (auto v = platform::ParseDoubleInvariant(str)) return *v;
  throw std::invalid_argument("ParseDouble: '" + std::string(str) + "' is not a number");
}

// The caller owns the new component through the returned pointer; nothing here attaches it to an
// object.
std::unique_ptr<platform::Component> CSceneUtil::CreateObjectByName(std::string_view class_name) {
  return platform::TypeRegistry::Create(class_name);
}

int CSceneUtil::GetLayer(std::string_view layer_name) { return platform::Layers::NameToLayer(layer_name); }

void CSceneUtil::SetTimeScale(float val) { platform::Time::SetTimeScale(val); }

bool CSceneUtil::IsNumberPowerOfTwo(int number) {
  // Exact in integers: a float log2 calls 2^25 + 1 a power of two.
  if (number <= 0) return false;
  const auto n = static_cast<unsigned>(number);
  // A power of two has a single bit set, and subtracting 1 clears it and sets those below: 8 & 7
  // is 0, while 6 & 5 is 4.
  return (n & (n - 1u)) == 0u;
}

// ---------------------------------------------------------------- camera and screen

Vec3 CSceneUtil::GetWorldPos(const platform::Camera& cam, Vec3 screenPos) {
  const platform::Ray ray = cam.ScreenPointToRay(screenPos);
  if (std::abs(ray.direction.y) < 1e-7f) return ray.origin;
  return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

void CSceneUtil::GetWorldToScreenPos(const platform::Camera& cam, Vec3 pos, float& x, float& y) {
  const Vec3 s = cam.WorldToScreenPoint(pos);
  const platform::ScreenSize screen = platform::Input::Screen();
  // Turns pixels into fractions of the screen: 960 on a screen 1920 wide gives 0.5. Points off the
  // screen give values below 0 or above 1.
  x = s.x / static_cast<float>(screen.width);
  y = s.y / static_cast<float>(screen.height);
}

void CSceneUtil::GetWorldToViewPortPos(const platform::Camera& cam, Vec3 pos, float& x, float& y) {
  const Vec3 v = cam.WorldToViewportPoint(pos);
  x = v.x;
  y = v.y;
}

bool CSceneUtil::IsInFrontOfCam(const platform::Camera& cam, Vec3 target) {
  const platform::Transform& t = cam.GetTransform();
  // Tests only the side of the camera's own plane, not the field of view. A point exactly beside
  // the camera, or at its position, gives 0 and so false.
  return glm::dot(target - t.Position(), t.Forward()) > 0.0f;
}

bool CSceneUtil::IsInFrontOfCam(const platform::Camera& cam, const platform::Transform& target) {
  return IsInFrontOfCam(cam, target.Position());
}

bool CSceneUtil::IsInViewFrastum(const platform::Camera& camera, Vec3 position, float screen_size_percent) {
  const Vec3 s = camera.WorldToScreenPoint(position);
  const platform::ScreenSize screen = platform::Input::Screen();
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // The percentage is a margin cut from each edge: 10 on a 1920 by 1080 screen accepts x from 192
  // to 1728 and y from 108 to 972. Zero accepts the whole screen, and above 50 nothing passes.
  // Depth is not tested here; IsInFrontOfCam answers that.
  const float mx = w * screen_size_percent / 100.0f, my = h * screen_size_percent / 100.0f;
  return s.x >= mx && s.x <= w - mx && s.y >= my && s.y <= h - my;
}

// ---------------------------------------------------------------- sizes and bounds

platform::Bounds CSceneUtil::GetBoundingBox(std::string_view path) {
  SceneObject* obj = Find(path);
  if (obj == nullptr) throw std::invalid_argument("GetBoundingBox: no active object '" + std::string(path) + "'");
  return GetBoundingBox(*obj);
}

platform::Bounds CSceneUtil::GetBoundingBox(const SceneObject& obj) {
  return Required<platform::Collider>(obj, "GetBoundingBox", "collider").WorldBounds();
}

// These are the mesh's own bounds, without the object's position or scale. GetSize applies the
// scale, and GetBoundingBox gives world bounds from a collider instead.
platform::Bounds CSceneUtil::GetBoundingBoxOfMesh(const SceneObject& obj) { return MeshBoundsOf(obj, "GetBoundingBoxOfMesh"); }

// Multiplies axis by axis with the local scale only, so rotation and the scale of parents are not
// reflected in the result.
Vec3 CSceneUtil::GetSize(const SceneObject& obj) {
  return MeshBoundsOf(obj, "GetSize").Size() * obj.GetTransform().LocalScale();
}

// Gives the height of the object's top, taking the mesh to be centred on its origin: at y 1 with a
// scale of 2 and a mesh 3 high, the answer is 4.
float CSceneUtil::GetYPosition(const SceneObject& obj) {
  const platform::Bounds m = MeshBoundsOf(obj, "GetYPosition");
  return obj.GetTransform().Position().y + obj.GetTransform().LocalScale().y * m.Size().y / 2.0f;
}

platform::ui::Rect CSceneUtil::GetComponentRect(const SceneObject& obj) {
  return Required<platform::ui::RectTransform>(obj, "GetComponentRect", "rectangle transform").GetRect();
}

// ---------------------------------------------------------------- interface and rendering

void CSceneUtil::AddButtonOnClick(std::string_view button, std::function<void()> handler) {
  SceneObject* obj = Find(button);
  if (obj == nullptr) {
    platform::Log::DiagInfo("Button Not Found: " + std::string(button));
    return;
  }
  AddButtonOnClick(obj, std::move(handler));
}

// The name form and this one both end in the overload that takes a button. A null object is
// logged, but an object without a button is passed over in silence there.
void CSceneUtil::AddButtonOnClick(SceneObject* obj, std::function<void()> handler) {
  if (obj == nullptr) {
    platform::Log::DiagInfo("AddButtonOnClick: the object is null");
    return;
  }
  AddButtonOnClick(obj->GetComponent<platform::ui::Button>(), std::move(handler));
}

void CSceneUtil::AddButtonOnClick(platform::ui::Button* button, std::function<void()> handler) {
  if (button == nullptr) return;
  // The new handler replaces all earlier listeners, whoever added them, so setting up the same
  // button twice does not run its action twice.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener(std::move(handler));
}

void CSceneUtil::AddButtonOnClickWithArg(SceneObject* obj, ButtonClickArgDelegate deleg, int val) {
  // The delegate and the value are stored inside the handler, because it runs long after this call
  // has returned.
  AddButtonOnClick(obj, [deleg = std::move(deleg), val] { deleg(val); });
}

void CSceneUtil::AddToggleHandler(std::string_view toggle, std::function<void(bool)> handler) {
  SceneObject* obj = Find(toggle);
  auto* t = obj ? obj->GetComponent<platform::ui::Toggle>() : nullptr;
  if (t == nullptr) {
    platform::Log::DiagError("AddToggleHandler: no active toggle named " + std::string(toggle));
    return;
  }
  // Unlike the button helpers, this keeps earlier listeners, so registering a handler twice makes
  // it run twice.
  t->OnValueChanged().AddListener(std::move(handler));
}

void CSceneUtil::SetImageIcon(SceneObject& obj, std::string_view image_name) {
  // The sprite library finds pictures under "Textures/" by name; an unknown name is reported
  // once and the image shows its colour.
  Required<platform::ui::Image>(obj, "SetImageIcon", "image").SetSpriteName(std::string(image_name));
}

void CSceneUtil::SetAnchors(SceneObject& obj, Vec2 anchor_min, Vec2 achor_max) {
  Required<platform::ui::RectTransform>(obj, "SetAnchors", "rectangle transform").SetAnchors(anchor_min, achor_max);
}

void CSceneUtil::SetRendererColor(SceneObject* obj, Rgba col, float alpha) {
  if (obj == nullptr) return;
  // The separate alpha replaces the one in col. This form throws without a renderer, whereas the
  // one without alpha does nothing.
  Required<platform::Renderer>(*obj, "SetRendererColor", "renderer").GetMaterial().SetColor(Rgba(col.r, col.g, col.b, alpha));
}

void CSceneUtil::SetRendererColor(SceneObject* obj, Rgba col) {
  if (obj == nullptr) return;
  if (auto* r = obj->GetComponent<platform::Renderer>()) r->GetMaterial().SetColor(col);
}

void CSceneUtil::SetShaderColorParam(SceneObject* obj, std::string_view param_name, Rgba val) {
  if (obj == nullptr) return;
  if (auto* r = obj->GetComponent<platform::Renderer>()) r->GetMaterial().SetColor(param_name, val);
}

void CSceneUtil::SetShaderFloatParams(SceneObject* obj, std::string_view param_name, float val) {
  if (obj == nullptr) return;
  if (auto* r = obj->GetComponent<platform::Renderer>()) r->GetMaterial().SetFloat(param_name, val);
}

// A null object is ignored, but an object without a renderer throws, unlike in the colour and
// float versions. The vector is sent with a fourth component of 0.
void CSceneUtil::SetShaderVectorParams(SceneObject* obj, std::string_view param_name, Vec3 val) {
  if (obj == nullptr) return;
  Required<platform::Renderer>(*obj, "SetShaderVectorParams", "renderer")
      .GetMaterial()
      .SetVector(param_name, glm::vec4(val, 0.0f));
}

// ---------------------------------------------------------------- geometry and formatting

std::vector<Vec3> CSceneUtil::CalculateBasicTrajectory(Vec3 initial_pos, Vec3 initial_vel, float start_time_sec,
                                                       float end_time_sec, float step_time_sec) {
  // A step of 0 or less would keep the loop below from ever reaching the end time. Written as a
  // negated test so that NaN is refused as well.
  if (!(step_time_sec > 0.0f))
    throw std::invalid_argument("CalculateBasicTrajectory: the time step must be positive, not " +
                                platform::NumberText(step_time_sec));
  const platform::PhysicsWorld* physics = platform::PhysicsWorld::Current();
  // Only the strength of gravity is used; the path below always bends towards negative y, whatever
  // direction the physics world sets. With an upward speed of 10 and a strength of 9.81, the point
  // after 1 second is 5.095 above the start.
  const float g = glm::length(physics ? physics->Gravity() : Vec3(0.0f, -9.81f, 0.0f));
  std::vector<Vec3> points;
  for (float t = start_time_sec; t <= end_time_sec; t += step_time_sec)
    points.push_back(initial_pos +
                     Vec3(initial_vel.x * t, initial_vel.y * t - 0.5f * g * t * t, initial_vel.z * t));
  return points;
}

// Solves x*x - 5x + 6 to 3 and 2. A discriminant of 0 gives the same root twice, and a negative
// one returns false with both outputs left as they were.
bool CSceneUtil::SolveQuadraticEquation(float a, float b, float c, float& root1, float& root2) {
  if (a == 0.0f) throw std::invalid_argument("SolveQuadraticEquation: a is 0, so the equation is not quadratic");
  const float d = b * b - 4.0f * a * c;
  if (d < 0.0f) return false;
  const float sq = std::sqrt(d);
  root1 = (-b + sq) / (2.0f * a);
  root2 = (-b - sq) / (2.0f * a);
  return true;
}

EDirection CSceneUtil::GetDirection(const platform::Transform& ref_tr, const platform::Transform& other_tr) {
  const Vec3 offset = other_tr.Position() - ref_tr.Position();
  // An object at the very same place has no direction; it counts as straight ahead.
  const float len = glm::length(offset);
  const Vec3 dir = len > 0.0f ? offset / len : Vec3(0.0f);
  const float a = CMath::AngleBetweenVectors360(ref_tr.Forward(), dir, Vec3(0.0f, 1.0f, 0.0f));
  // The tests run upwards and each relies on those before it, so their order matters. The sectors
  // are not even: forward reaches 15 degrees on one side but only 10 on the other, so 12 is
  // Forward and 348 is ForwardLeft.
  if (a <= 15.0f) return EDirection::Forward;
  if (a <= 90.0f) return EDirection::ForwardRight;
  if (a <= 165.0f) return EDirection::BackwardRight;
  if (a <= 195.0f) return EDirection::Backward;
  if (a <= 270.0f) return EDirection::BackwardLeft;
  if (a <= 350.0f) return EDirection::ForwardLeft;
  if (a < 360.0f) return EDirection::Forward;
  return EDirection::Backward;
}

// Puts evenly spaced points inside each leg and keeps the originals: from x = 0 to x = 3 with 2
// inserted, the result is 0, 1, 2, 3. A negative insert count is treated as 0.
std::vector<Vec3> CSceneUtil::ResampleList(const std::vector<Vec3>& vec, int point_insert_per_leg) {
  if (vec.empty()) throw std::invalid_argument("ResampleList: the list holds no point");
  const int n = point_insert_per_leg > 0 ? point_insert_per_leg : 0;
  std::vector<Vec3> out;
  // For 3 points with 2 inserted per leg this is 3 + 2 * 2 = 7. The check for an empty list above
  // keeps the subtraction from wrapping round.
  out.reserve(vec.size() + (vec.size() - 1) * static_cast<size_t>(n));
  for (size_t i = 0; i + 1 < vec.size(); ++i) {
    const Vec3 leg = vec[i + 1] - vec[i];
    const float length = glm::length(leg);
    // A leg between two equal points has no direction; a zero vector makes its inserted points
    // repeat that place, where a division would give NaN.
    const Vec3 d = length > 0.0f ? leg / length : Vec3(0.0f);
    out.push_back(vec[i]);
    for (int j = 1; j <= n; ++j)
      out.push_back(vec[i] + d * (static_cast<float>(j) * length / static_cast<float>(n + 1)));
  }
  // Each leg adds only its starting point, so the end of the last one is still to be added. It is
  // also the whole result for a list of one point.
  out.push_back(vec.back());
  return out;
}

Vec3 CSceneUtil::VectoredListAverage(const std::vector<Vec3>& vecs) {
  // An empty list would mean dividing by zero below.
  if (vecs.empty()) throw std::invalid_argument("VectoredListAverage: the list holds no point");
  Vec3 sum(0.0f);
  for (const Vec3& v : vecs) sum += v;
  return sum / static_cast<float>(vecs.size());
}

std::string CSceneUtil::GetVectorString(Vec3 vec) {
  return "(" + platform::NumberText(vec.x) + "," + platform::NumberText(vec.y) + "," + platform::NumberText(vec.z) + ")";
}

std::string CSceneUtil::GetNumberOrderSuffix(int val) {
  switch (val) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

namespace {
// Negative times are written as the sign and the figures of their size, not as "-3.-5".
std::string Decimals(float val_sec, float scale, bool two_digits) {
  const bool negative = val_sec < 0.0f;
  const float v = negative ? -val_sec : val_sec;
  const auto w = static_cast<long long>(v);
  // The fraction is cut off, not rounded: 2.75 gives 7 with a scale of 10 and 75 with a scale of
  // 100.
  const auto f = static_cast<long long>((v - static_cast<float>(w)) * scale);
  std::string frac = std::to_string(f);
  // Without the zero, 2.0625 at two digits would read as 2.6 instead of 2.06.
  if (two_digits && f < 10) frac = "0" + frac;
  return (negative ? "-" : "") + std::to_string(w) + "." + frac;
}
}  // namespace

// One decimal, cut off: 2.75 becomes "2.7" and -0.25 becomes "-0.2".
std::string CSceneUtil::GetFormatedValue1(float val_sec) { return Decimals(val_sec, 10.0f, false); }

// Two decimals, padded: 12.0625 becomes "12.06".
std::string CSceneUtil::GetFormatedValue2(float val_sec) { return Decimals(val_sec, 100.0f, true); }
