// Materials: a renderer's own instance keeps writes to itself, named parameters read back, and
// materials survive cloning and loading by key.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"

namespace {
using namespace platform;

// Checks when renderers share one material and when they part. A renderer hands out the material
// it was given until GetMaterial() is called, which swaps in a private copy that later writes go
// to. Cube() returns the renderer under test, so a test can compare its material with the original
// by pointer and by colour. Named materials live in a table reached without the world, so the test
// that adds an entry also takes it out again.
class Materials_ : public rendertest::WorldTest {
 protected:
  MeshRenderer& Cube(const char* name, std::shared_ptr<Material> m) {
    // The last argument leaves out the collider; these tests only need the renderer.
    SceneObject& o = CreatePrimitive(*world, PrimitiveType::Cube, name, false);
    MeshRenderer& r = *o.GetComponent<MeshRenderer>();
    // A null material is accepted: SharedMaterial() then returns the default lit material, which
    // the last test relies on.
    r.SetSharedMaterial(std::move(m));
    return r;
  }
};

TEST_F(Materials_, WritingThroughOneRendererLeavesTheOthersThatShareTheMaterial) {
  auto shared = std::make_shared<Material>("Disc");
  shared->SetColor({0.2f, 0.4f, 0.6f, 1});
  MeshRenderer& a = Cube("A", shared);
  MeshRenderer& b = Cube("B", shared);
  EXPECT_FALSE(a.HasMaterialInstance());

  // This first GetMaterial() call makes the copy, so both writes land there. Had they gone to the
  // original, b would turn red too.
  a.GetMaterial().SetColor({1, 0, 0, 1});
  a.GetMaterial().SetMainTextureOffset({0.5f, 0});
  EXPECT_TRUE(a.HasMaterialInstance());
  // Once an instance exists, SharedMaterial() returns it instead of the pointer that was assigned.
  EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(a.SharedMaterial()->Name(), "Disc (Instance)");
  EXPECT_EQ(b.SharedMaterial().get(), shared.get());
  EXPECT_EQ(shared->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(shared->MainTextureOffset(), glm::vec2(0));
  // The instance is made once; later accesses write the same one.
  Material* first = &a.GetMaterial();
  EXPECT_EQ(&a.GetMaterial(), first);
}

TEST_F(Materials_, NamedParametersReadBackAndUnknownNamesFallBack) {
  Material m;
  m.SetColor("_EmissionColor", {1, 0.5f, 0, 1});
  m.SetVector("_Wind", {1, 2, 3, 0});
  m.SetFloat("_Smoothness", 0.8f);
  m.SetFloat("_Smoothness", 0.6f);  // overwrites, does not add
  // "_Color" addresses the main colour, so Color() reads this green back without a separate
  // setter.
  m.SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(m.GetVector("_Wind"), glm::vec4(1, 2, 3, 0));
  EXPECT_FLOAT_EQ(m.GetFloat("_Smoothness"), 0.6f);
  EXPECT_EQ(m.Floats().size(), 1u);
  EXPECT_EQ(m.Color(), glm::vec4(0, 1, 0, 1));
  // The second argument is returned when the name was not set. Reading does not create the
  // parameter, as the next check shows.
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
  EXPECT_FALSE(m.HasParameter("_Missing"));
  EXPECT_TRUE(m.HasParameter("_Wind"));
}

TEST_F(Materials_, ACloneStartsFromTheOriginalsLookAndKeepsItsWritesToItself) {
  auto shared = std::make_shared<Material>("Coin");
  MeshRenderer& a = Cube("Coin", shared);
  // Gives the source its own instance before cloning, so the copy has to start from the instance's
  // colour and not from the white original.
  a.GetMaterial().SetColor({1, 0.8f, 0.2f, 1});
  SceneObject& copy = world->Instantiate(a.GetSceneObject());
  MeshRenderer& c = *copy.GetComponent<MeshRenderer>();
  EXPECT_EQ(c.SharedMaterial()->Color(), glm::vec4(1, 0.8f, 0.2f, 1));
  EXPECT_EQ(c.GetMesh(), a.GetMesh());
  // This write must reach neither a's instance nor the original, which is still at its initial
  // white.
  c.GetMaterial().SetColor({0, 0, 1, 1});
  EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(1, 0.8f, 0.2f, 1));
  EXPECT_EQ(shared->Color(), glm::vec4(1));
}

TEST_F(Materials_, NamedMaterialsAreFoundByKeyAndAnUnknownKeyDrawsTheDefault) {
  auto grass = std::make_shared<Material>("Grass");
  grass->SetColor({0.5f, 0.9f, 0.5f, 1});
  Materials::Add("Grass", grass);
  SceneObject& template_object = world->CreateTemplate("Patch");
  MeshRenderer& r = template_object.AddComponent<MeshRenderer>();
  r.SetSharedMaterial(Materials::Find("Grass"));
  r.SetMesh(PrimitiveMesh(PrimitiveType::Plane));
  SceneObject& copy = world->Instantiate(template_object);
  EXPECT_EQ(copy.GetComponent<MeshRenderer>()->SharedMaterial().get(), grass.get());
  Materials::Remove("Grass");

  ScopedLogCapture log;
  SceneObject& o = world->CreateObject("Lost");
  MeshRenderer& lost = o.AddComponent<MeshRenderer>();
  // As a loader would: the key arrives through the field visitor.
  struct KeyWriter final : FieldVisitor {
    void Field(const char* name, std::string& v) override {
      if (std::string(name) == "Material") v = "NoSuchMaterial";
    }
    void Field(const char*, bool&) override {}
    void Field(const char*, int32_t&) override {}
    void Field(const char*, int64_t&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, glm::vec2&) override {}
    void Field(const char*, glm::vec3&) override {}
    void Field(const char*, glm::vec4&) override {}
    void Field(const char*, glm::quat&) override {}
    void Field(const char*, RefBase&) override {}
    void EnumField(const char*, int64_t&) override {}
    void Array(const char*, ArrayAccess&) override {}
    bool BeginRecord(const char*) override { return false; }
    void EndRecord() override {}
  } writer;
  lost.Reflect(writer);
  EXPECT_EQ(lost.SharedMaterial().get(), DefaultLitMaterial().get());
  EXPECT_TRUE(log.Sink().Contains("MeshRenderer.Material on 'Lost': no material 'NoSuchMaterial'; drawing with the default"));
}

TEST_F(Materials_, EachRendererKindHasItsOwnDefault) {
  SceneObject& o = world->CreateObject("Line");
  // A line's default material blends, unlike the lit default that a mesh renderer falls back to.
  EXPECT_EQ(o.AddComponent<LineRenderer>().SharedMaterial()->Blend(), BlendMode::Transparent);
  EXPECT_EQ(Cube("Plain", nullptr).SharedMaterial().get(), DefaultLitMaterial().get());
}

}  // namespace
