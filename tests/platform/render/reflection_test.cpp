// Every render component lists its authored fields, so scenes can load them and clones carry
// them; references into the cloned tree point at the copy.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "RenderTestSupport.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"

namespace {
using namespace platform;

// Writes every field as "path = value" lines, references as the name of what they point at.
class Dump final : public FieldVisitor {
 public:
  // Keyed by full path, so two fields reported under one path would overwrite each other.
  std::map<std::string, std::string> fields;
  // The values arrive as mutable references because loaders write through the same interface; this
  // visitor only reads them.
  void Field(const char* n, bool& v) override { Put(n, v ? "true" : "false"); }
  void Field(const char* n, int32_t& v) override { Put(n, std::to_string(v)); }
  void Field(const char* n, int64_t& v) override { Put(n, std::to_string(v)); }
  // Six decimals are kept, so 0.05 becomes "0.050000" and smaller differences do not show.
  void Field(const char* n, float& v) override { Put(n, std::to_string(v)); }
  void Field(const char* n, double& v) override { Put(n, std::to_string(v)); }
  void Field(const char* n, std::string& v) override { Put(n, v); }
  void Field(const char* n, glm::vec2& v) override { Put(n, Vec(&v.x, 2)); }
  void Field(const char* n, glm::vec3& v) override { Put(n, Vec(&v.x, 3)); }
  void Field(const char* n, glm::vec4& v) override { Put(n, Vec(&v.x, 4)); }
  // Reads four floats in storage order starting at x, so x must be the first stored component.
  void Field(const char* n, glm::quat& v) override { Put(n, Vec(&v.x, 4)); }
  void Field(const char* n, RefBase& v) override {
    Object* o = v.GetObject();
    auto* so = dynamic_cast<SceneObject*>(o);
    auto* c = dynamic_cast<Component*>(o);
    // A null reference fails both casts and prints "none". Paths are used instead of addresses so
    // that the dumps of an original and its clone can be compared as text.
    Put(n, so ? "object " + so->Path() : c ? "component on " + c->GetSceneObject().Path() : "none");
  }
  // The prefix keeps an enum apart from a plain integer of the same value.
  void EnumField(const char* n, int64_t& v) override { Put(n, "enum " + std::to_string(v)); }
  void Array(const char* n, ArrayAccess& a) override {
    // The size has an entry of its own, so an empty array still shows up in the dump.
    Put(std::string(n) + ".size", std::to_string(a.Size()));
    for (size_t i = 0; i < a.Size(); ++i) {
      // Pushed only while the element is visited, so its fields get paths such as "Bursts[0].name"
      // and later fields do not.
      prefix_.push_back(std::string(n) + "[" + std::to_string(i) + "]");
      a.VisitElement(*this, i);
      prefix_.pop_back();
    }
  }
  bool BeginRecord(const char* n) override {
    prefix_.push_back(n);
    // True asks for the record's fields. The name pushed here is taken off again by EndRecord(),
    // so the two calls must pair up.
    return true;
  }
  void EndRecord() override { prefix_.pop_back(); }

 private:
  static std::string Vec(const float* f, int n) {
    std::ostringstream s;
    for (int i = 0; i < n; ++i) s << (i ? "," : "") << f[i];
    return s.str();
  }
  void Put(const std::string& n, const std::string& v) {
    std::string path;
    // Outer names come first, each followed by a dot; at the top level the path is just the
    // field's name.
    for (const std::string& p : prefix_) path += p + ".";
    fields[path + n] = v;
  }
  std::vector<std::string> prefix_;
};

// The component is not const because Reflect() may write through a visitor; with Dump it stays
// unchanged.
std::map<std::string, std::string> Fields(Component& c) {
  Dump d;
  c.Reflect(d);
  return d.fields;
}

class Reflection : public rendertest::WorldTest {};

struct TypeCase {
  const char* type;
  // `inside` is a child of the object to be cloned, so a reference set to it must point at the
  // copied child afterwards.
  std::function<void(Component&, SceneObject& inside)> change;
};

TEST_F(Reflection, ClonesCarryEveryAuthoredFieldOfEveryRenderComponent) {
  auto lit = std::make_shared<Material>("Painted");
  const TypeCase cases[] = {
      {"Camera",
       [](Component& c, SceneObject&) {
         auto& cam = static_cast<Camera&>(c);
         cam.ProjectionMode = Projection::Orthographic;
         cam.OrthographicSize = 0.7f;
         cam.Clear = ClearMode::SolidColor;
         cam.BackgroundColor = {0.1f, 0.2f, 0.3f, 1};
       }},
      {"Light",
       [](Component& c, SceneObject&) {
         auto& l = static_cast<Light&>(c);
         l.Shadows = ShadowMode::Hard;
         l.Intensity = 1.3f;
       }},
      {"MeshRenderer",
       [&](Component& c, SceneObject&) {
         // The material is captured by reference, which holds because the cases run within this
         // test while `lit` is alive.
         auto& r = static_cast<MeshRenderer&>(c);
         r.SetMesh(PrimitiveMesh(PrimitiveType::Disc));
         r.SetSharedMaterial(lit);
         r.CastShadows = false;
       }},
      {"LineRenderer",
       [](Component& c, SceneObject&) {
         auto& l = static_cast<LineRenderer&>(c);
         l.SetPositions({{0, 0, 0}, {1, 0, 2}});
         l.StartWidth = 0.3f;
         l.WidthCurve = Curve::Linear(0, 1, 1, 0.2f);
         l.Alignment = LineAlignment::Flat;
         // GetMaterial() gives the line its own instance, so this case clones a renderer holding
         // an instance rather than a shared material.
         l.GetMaterial().SetMainTextureScale({6, 1});
       }},
      {"ParticleSystem",
       [](Component& c, SceneObject& inside) {
         auto& p = static_cast<ParticleSystem&>(c);
         p.Bursts = {ParticleBurst{0.2f, 7, 2, 0.05f}};
         p.StartSize = {0.1f, 0.2f};
         p.PlayOnAwake = false;
         p.SimulationSpace = ParticleSpace::Custom;
         // A reference into the tree: the clone must name its own child here, not the original's.
         p.CustomSimulationSpace = &inside;
         p.SizeOverLifetime = Curve::EaseInOut(1, 0);
       }},
      {"PostProcessing",
       [](Component& c, SceneObject&) {
         auto& p = static_cast<PostProcessing&>(c);
         p.LensDistortionEnabled = true;
         p.LensDistortionAmount = -0.4f;
         p.ColorLookupTexture = "Warm";
       }},
      {"VirtualCamera",
       [](Component& c, SceneObject& inside) {
         auto& v = static_cast<VirtualCamera&>(c);
         v.Priority = 3;
         v.Follow = &inside;
         v.PositionDamping = {0.1f, 0.2f, 0.3f};
       }},
      {"FollowOffset", [](Component& c, SceneObject&) { static_cast<FollowOffset&>(c).Offset = {1, 2, 3}; }},
      {"PerlinNoise",
       [](Component& c, SceneObject&) {
         auto& n = static_cast<PerlinNoise&>(c);
         n.AmplitudeGain = 10.0f;
         n.FrequencyGain = 15.0f;
       }},
      {"ShotSelector", [](Component&, SceneObject&) {}},
      {"BlobShadow", [](Component& c, SceneObject&) { static_cast<BlobShadow&>(c).Opacity = 0.9f; }},
  };
  for (const TypeCase& tc : cases) {
    SCOPED_TRACE(tc.type);
    // The "Root" prefix is what the comparison at the end swaps for "Copy".
    SceneObject& root = world->CreateObject(std::string("Root") + tc.type);
    SceneObject& inside = world->CreateObject("Inside", &root);
    std::unique_ptr<Component> made = TypeRegistry::Create(tc.type);
    ASSERT_TRUE(made) << "not registered";
    // Taken before attachment and changes, as the baseline that shows the changes reach reflected
    // fields.
    std::map<std::string, std::string> defaults = Fields(*made);
    Component& c = root.AttachComponent(std::move(made));
    tc.change(c, inside);
    std::map<std::string, std::string> changed = Fields(c);
    // ShotSelector's case changes nothing, so it is exempt. For the others, a change that no field
    // reports would leave the clone comparison with nothing to prove.
    if (std::string(tc.type) != "ShotSelector") {
      EXPECT_NE(changed, defaults) << "the changes are not authored fields";
    }

    SceneObject& copy = world->Instantiate(root);
    // Renamed before the dump so that paths tell the trees apart. A reference still pointing into
    // the original would read "Root..." where "Copy..." is expected.
    copy.SetName(std::string("Copy") + tc.type);
    Component* cc = nullptr;
    // The type is known only by its registered name here, so the component is looked up by that
    // text.
    for (size_t i = 0; i < copy.ComponentCount(); ++i)
      if (std::string(copy.ComponentAt(i).TypeName()) == tc.type) cc = &copy.ComponentAt(i);
    ASSERT_NE(cc, nullptr);
    std::map<std::string, std::string> cloned = Fields(*cc);
    // References into the tree point at the copy's own objects; everything else is equal.
    for (auto& [name, value] : changed) {
      std::string want = value;
      // For example, a path holding "RootVirtualCamera" is expected as "CopyVirtualCamera" in the
      // clone; values without the prefix must match exactly.
      if (auto at = want.find("Root"); at != std::string::npos) want.replace(at, 4, "Copy");
      // A field missing from the clone reads as an empty string, so it fails against any non-empty
      // value.
      EXPECT_EQ(cloned[name], want) << name;
    }
  }
}

TEST_F(Reflection, ParticleOperationsCanBeInvokedByName) {
  SceneObject& o = world->CreateObject("Fx");
  auto ps = std::make_unique<ParticleSystem>();
  // Keeps the system idle on attachment, so that playing can only result from the call by name.
  ps->PlayOnAwake = false;
  ParticleSystem& p = static_cast<ParticleSystem&>(o.AttachComponent(std::move(ps)));
  EXPECT_TRUE(TypeRegistry::Call(p, "Play"));
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_TRUE(TypeRegistry::Call(p, "Stop"));
  // No step has run, so no particle exists that could keep the system playing after the stop.
  EXPECT_FALSE(p.IsPlaying());
}

}  // namespace
