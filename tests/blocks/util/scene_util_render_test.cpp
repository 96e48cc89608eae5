/*
 * Checks the scene helpers that need a camera, renderers, interface components or input widgets.
 * Each fixture builds a small scene in its constructor: a camera looking straight down, renderers
 * that share one material, or a button and a toggle with handlers already attached. The tests call
 * a helper and read the result from the component itself, or from text that the handlers append to
 * `log`. Much of the checking concerns missing targets, since some forms skip them in silence,
 * some write a message and others throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../BlocksTest.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "util/CSceneUtil.h"

namespace {

using platform::SceneObject;

// A camera 10 m above the origin looking straight down, on the default 1080 x 1920 screen.
class SceneUtilCamera : public WorldTest {
 protected:
  SceneUtilCamera() {
    // The screen size is global to the input system, and every pixel figure in the camera tests is
    // relative to it. It is set before the camera is used.
    platform::Input::SetScreen({1080, 1920});
    SceneObject& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition({0, 10, 0});
    // A turn of 90 degrees about x points the camera's forward axis at the ground, so the depth of
    // a point is 10 minus its height.
    o.GetTransform().SetEulerAngles({90, 0, 0});
    cam = &o.AddComponent<platform::Camera>();
  }
  // The depth of 10 equals the height of the camera, so the point returned lies on the ground
  // plane y = 0 under the given pixel.
  Vec3 AtScreen(float x, float y) const { return cam->ScreenToWorldPoint({x, y, 10.0f}); }
  platform::Camera* cam;
};

TEST_F(SceneUtilCamera, GroundPointsAndScreenFractions) {
  const Vec3 centre = CSceneUtil::GetWorldPos(*cam, {540, 960, 0});
  EXPECT_NEAR(glm::length(centre), 0.0f, 1e-4f);
  // The ground point under the corner pixel must match the unprojected one, which ties the
  // ray-to-ground helper to the camera's own mapping.
  const Vec3 corner = CSceneUtil::GetWorldPos(*cam, {0, 0, 0});
  EXPECT_NEAR(corner.y, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(corner - AtScreen(0, 0)), 0.0f, 1e-3f);

  // Preset outside the range 0 to 1, so an output the helper failed to write would show.
  float x = -1, y = -1;
  // Pixel (270, 1440) on a 1080 x 1920 screen is the fraction (0.25, 0.75), with y counted from
  // the bottom.
  CSceneUtil::GetWorldToScreenPos(*cam, AtScreen(270, 1440), x, y);
  EXPECT_NEAR(x, 0.25f, 1e-4f);
  EXPECT_NEAR(y, 0.75f, 1e-4f);
  CSceneUtil::GetWorldToViewPortPos(*cam, AtScreen(810, 480), x, y);
  EXPECT_NEAR(x, 0.75f, 1e-4f);
  EXPECT_NEAR(y, 0.25f, 1e-4f);

  EXPECT_TRUE(CSceneUtil::IsInFrontOfCam(*cam, Vec3(3, 0, 1)));
  // At a height of 11 the point is above the camera, which looks down from 10, so it lies behind
  // the view.
  EXPECT_FALSE(CSceneUtil::IsInFrontOfCam(*cam, Vec3(0, 11, 0)));
}

TEST_F(SceneUtilCamera, ViewFrustumShrinksByThePercentOnEverySide) {
  struct Case {
    float x, y, percent;
    bool inside;
  };
  // The percentage is taken of the width for the sides and of the height for top and bottom. At 5
  // percent the upper limit is 1920 - 96 = 1824, so y = 1800 is inside and 1850 is outside. With 0
  // percent the plain screen edge remains, and x = 1100 is beyond 1080.
  for (const Case& c : std::vector<Case>{{540, 960, 10, true},
                                         {50, 960, 10, false},    // 108 px margin at the sides
                                         {50, 960, 4, true},      // 43.2 px
                                         {540, 150, 10, false},   // 192 px margin at the bottom
                                         {540, 1800, 5, true},    // 96 px at the top
                                         {540, 1850, 5, false},
                                         {1100, 960, 0, false}}) {
    EXPECT_EQ(CSceneUtil::IsInViewFrastum(*cam, AtScreen(c.x, c.y), c.percent), c.inside)
        << c.x << ", " << c.y << " at " << c.percent << "%";
  }
}

class SceneUtilRendering : public WorldTest {
 protected:
  SceneUtilRendering() {
    // One material is set on both `a` and `b`, so a change that reached the shared one would show
    // up on the other object.
    shared = std::make_shared<platform::Material>("Shared");
    for (SceneObject** o : {&a, &b}) {
      *o = &world.CreateObject("r");
      (*o)->AddComponent<platform::MeshRenderer>().SetSharedMaterial(shared);
    }
    child = &world.CreateObject("child", a);
    child->AddComponent<platform::MeshRenderer>();
    hidden = &world.CreateObject("hidden", a);
    hidden->AddComponent<platform::MeshRenderer>();
    // The renderer sits on an inactive child of `a`, to show which helpers stop at inactive
    // objects.
    hidden->SetActive(false);
  }
  platform::Material& MaterialOf(SceneObject& o) { return o.GetComponent<platform::MeshRenderer>()->GetMaterial(); }
  std::shared_ptr<platform::Material> shared;
  SceneObject *a, *b, *child, *hidden;
};

TEST_F(SceneUtilRendering, ColourAndParametersGoToTheRenderersOwnMaterial) {
  // The separate alpha replaces the one in the colour: (1, 0, 0, 1) with 0.25 gives (1, 0, 0,
  // 0.25). The form without it, used on `b` below, keeps the colour's own 0.5.
  CSceneUtil::SetRendererColor(a, Rgba(1, 0, 0, 1), 0.25f);
  EXPECT_EQ(MaterialOf(*a).Color(), Rgba(1, 0, 0, 0.25f));
  EXPECT_EQ(shared->Color(), Rgba(1));  // the other renderer of the material keeps its look
  EXPECT_EQ(b->GetComponent<platform::MeshRenderer>()->SharedMaterial(), shared);

  CSceneUtil::SetRendererColor(b, Rgba(0, 1, 0, 0.5f));
  EXPECT_EQ(MaterialOf(*b).Color(), Rgba(0, 1, 0, 0.5f));
  CSceneUtil::SetShaderColorParam(a, "_EmissionColor", Rgba(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(MaterialOf(*a).GetColor("_EmissionColor"), Rgba(0.1f, 0.2f, 0.3f, 1));
  CSceneUtil::SetShaderFloatParams(a, "_Smoothness", 0.7f);
  EXPECT_EQ(MaterialOf(*a).GetFloat("_Smoothness"), 0.7f);
  CSceneUtil::SetShaderVectorParams(a, "_Offset", Vec3(1, 2, 3));
  // The three components are stored as a four-component vector with w = 0.
  EXPECT_EQ(MaterialOf(*a).GetVector("_Offset"), glm::vec4(1, 2, 3, 0));
  EXPECT_FALSE(shared->HasParameter("_Smoothness"));

  // Missing objects are skipped; the setters "with a renderer" skip objects without one.
  SceneObject& bare = world.CreateObject("bare");
  CSceneUtil::SetRendererColor(nullptr, Rgba(1), 1.0f);
  CSceneUtil::SetShaderVectorParams(nullptr, "_Offset", Vec3(1));
  CSceneUtil::SetRendererColor(&bare, Rgba(1));
  CSceneUtil::SetShaderColorParam(&bare, "_Color", Rgba(1));
  CSceneUtil::SetShaderFloatParams(&bare, "_Smoothness", 1.0f);
  // The form with a separate alpha and the vector setter skip a null object but throw on an object
  // without a renderer. The other three setters let both cases pass, so the forms can't be swapped
  // freely.
  EXPECT_THROW(CSceneUtil::SetRendererColor(&bare, Rgba(1), 1.0f), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::SetShaderVectorParams(&bare, "_Offset", Vec3(1)), std::invalid_argument);
}

TEST_F(SceneUtilRendering, RenderersAndParticleSystemsOfTheObjectAndItsActiveDescendants) {
  CSceneUtil::RendererControlOnOrChilderen(*a, false);
  EXPECT_FALSE(a->GetComponent<platform::MeshRenderer>()->IsEnabled());
  EXPECT_FALSE(child->GetComponent<platform::MeshRenderer>()->IsEnabled());
  // The hidden child is neither switched off here nor switched on by the later call, so its
  // renderer keeps whatever state it had.
  EXPECT_TRUE(hidden->GetComponent<platform::MeshRenderer>()->IsEnabled());
  EXPECT_TRUE(b->GetComponent<platform::MeshRenderer>()->IsEnabled());
  CSceneUtil::RendererControlOnOrChilderen(*a, true);
  EXPECT_TRUE(child->GetComponent<platform::MeshRenderer>()->IsEnabled());

  auto& own = a->AddComponent<platform::ParticleSystem>();
  auto& burst = child->AddComponent<platform::ParticleSystem>();
  hidden->AddComponent<platform::ParticleSystem>();
  // The object's own system comes first and each system is listed once. The one on the inactive
  // child is left out.
  EXPECT_EQ(CSceneUtil::FindParticleSystemInChilds(*a), (std::vector<platform::ParticleSystem*>{&own, &burst}));
}

TEST_F(SceneUtilRendering, InterfaceRectanglesAnchorsAndImages) {
  SceneObject& panel = world.CreateObject("Panel");
  auto& rect = panel.AddComponent<platform::ui::RectTransform>();
  rect.SetSizeDelta({200, 80});
  rect.SetPivot({0.5f, 0.5f});
  // The rectangle is relative to the pivot: with a size of 200 x 80 and the pivot at one half, the
  // lower corner is (-0.5 * 200, -0.5 * 80) = (-100, -40).
  EXPECT_EQ(CSceneUtil::GetComponentRect(panel), (platform::ui::Rect{-100, -40, 200, 80}));
  CSceneUtil::SetAnchors(panel, {0, 0.25f}, {1, 0.75f});
  EXPECT_EQ(rect.AnchorMin(), Vec2(0, 0.25f));
  EXPECT_EQ(rect.AnchorMax(), Vec2(1, 0.75f));

  SceneObject& icon_holder = world.CreateObject("Holder", &panel);
  SceneObject& icon = world.CreateObject("Icon", &icon_holder);
  auto& image = icon.AddComponent<platform::ui::Image>();
  icon.SetActive(false);
  // The path starts below the panel and does not name the panel itself. Null stands both for a
  // path that leads nowhere and for an object without the wanted component, so a caller can't tell
  // the two apart.
  EXPECT_EQ(CSceneUtil::FindImageInChilds(panel, "Holder/Icon"), &image);  // inactive ones too
  EXPECT_EQ(CSceneUtil::FindImageInChilds(panel, "Holder"), nullptr);
  EXPECT_EQ(CSceneUtil::FindImageInChilds(panel, "Nowhere/Icon"), nullptr);
  auto& caption = world.CreateObject("Caption", &icon_holder).AddComponent<platform::ui::Text>();
  EXPECT_EQ(CSceneUtil::FindTextInChilds(panel, "Holder/Caption"), &caption);
  EXPECT_EQ(CSceneUtil::FindTextInChilds(panel, "Holder/Icon"), nullptr);
  CSceneUtil::SetImageIcon(icon, "flag_fr");
  EXPECT_EQ(image.SpriteName(), "flag_fr");

  // Unlike the searches above, these helpers need the component to be there and throw when it is
  // not.
  EXPECT_THROW(CSceneUtil::SetImageIcon(panel, "flag_fr"), std::invalid_argument);
  EXPECT_THROW(CSceneUtil::GetComponentRect(icon_holder), std::invalid_argument);
}

class SceneUtilButtons : public WorldTest {
 protected:
  SceneUtilButtons() {
    SceneObject& o = world.CreateObject("PlayButton");
    button = &o.AddComponent<platform::ui::Button>();
    // Stands for a handler added earlier in code. "old " in `log` shows that it still runs.
    button->OnClick().AddListener([this] { log += "old "; });
    SceneObject& t = world.CreateObject("SoundToggle");
    toggle = &t.AddComponent<platform::ui::Toggle>();
    toggle->OnValueChanged().AddListener([this](bool on) { log += on ? "was-on " : "was-off "; });
  }
  platform::ScopedLogCapture capture;
  platform::ui::Button* button;
  platform::ui::Toggle* toggle;
  std::string log;
};

TEST_F(SceneUtilButtons, AClickHandlerReplacesWhatCodeAddedBefore) {
  // Every form clears the listeners before adding its own. So "old " never appears, and neither
  // does "b ", which is replaced by the handler with the argument before the next click.
  CSceneUtil::AddButtonOnClick("PlayButton", [this] { log += "a "; });
  button->Click();
  EXPECT_EQ(log, "a ");
  CSceneUtil::AddButtonOnClick(&button->GetSceneObject(), [this] { log += "b "; });
  CSceneUtil::AddButtonOnClickWithArg(&button->GetSceneObject(), ButtonClickArgDelegate([this](int v) {
                                        log += "arg" + std::to_string(v) + " ";
                                      }),
                                      7);
  button->Click();
  EXPECT_EQ(log, "a arg7 ");
  CSceneUtil::AddButtonOnClick(button, [this] { log += "c "; });
  button->Click();
  EXPECT_EQ(log, "a arg7 c ");
  EXPECT_TRUE(capture.Sink().Messages(platform::LogChannel::Diagnostics).empty());
}

// Three of the five calls leave a message: the unknown name and the two null objects. A null
// button pointer and an object without a button are passed over. The casts on `nullptr` choose
// between the overloads, which a bare null would leave ambiguous.
TEST_F(SceneUtilButtons, MissingButtonsAreReportedOrIgnoredAsEachFormSays) {
  CSceneUtil::AddButtonOnClick("NoSuchButton", [] {});
  CSceneUtil::AddButtonOnClick(static_cast<SceneObject*>(nullptr), [] {});
  CSceneUtil::AddButtonOnClickWithArg(nullptr, ButtonClickArgDelegate(), 1);
  CSceneUtil::AddButtonOnClick(static_cast<platform::ui::Button*>(nullptr), [] {});  // silently
  CSceneUtil::AddButtonOnClick(&toggle->GetSceneObject(), [] {});  // an object without a button: silently
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{"Button Not Found: NoSuchButton", "AddButtonOnClick: the object is null",
                                      "AddButtonOnClick: the object is null"}));
  for (const auto& line : capture.Sink().Lines()) EXPECT_EQ(line.level, platform::LogLevel::Info);
  button->Click();
  EXPECT_EQ(log, "old ");  // untouched
}

TEST_F(SceneUtilButtons, ToggleHandlersAreAddedBesideTheEarlierOnes) {
  CSceneUtil::AddToggleHandler("SoundToggle", [this](bool on) { log += on ? "on " : "off "; });
  // Both handlers run, in the order in which they were added. Unlike the button helpers, this one
  // does not clear the list, so calling it twice would leave two handlers.
  toggle->SetIsOn(false);
  EXPECT_EQ(log, "was-off off ");
  CSceneUtil::AddToggleHandler("Nowhere", [](bool) {});
  EXPECT_TRUE(capture.Sink().Contains("AddToggleHandler: no active toggle named Nowhere"));
}

}  // namespace
