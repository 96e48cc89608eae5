// The layout and binding helpers: sizes from parents and children, a label that follows a 3D
// object on screen, buttons bound to behaviour by authored calls, and timed expiry.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "../widgets/WidgetTest.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CButtonAddListenerInstance.h"
#include "ui/CEnableDisableTogether.h"
#include "ui/CGridLayoutContentFit.h"
#include "ui/CObjectButtonAttacher.h"
#include "ui/CObjectGUI.h"
#include "ui/CSquareAspectFit.h"
#include "ui/CTextValueChanger.h"
#include "ui/CUIScaler.h"
#include "ui/CVerticalLayoutManager.h"

namespace {

using platform::LogChannel;
using platform::SceneObject;
using platform::ScopedLogCapture;
using platform::ui::Button;
using platform::ui::RectTransform;

// Counts the calls of its operation "Hit", which scene data can name.
class HitCounter : public platform::Component {
  DP_COMPONENT(HitCounter)
  int hits = 0;
  void Hit() { ++hits; }
};

class LayoutHelpers : public WidgetTest {
 protected:
  LayoutHelpers() {
    platform::TypeRegistry::Register<HitCounter>().Operation("Hit", &HitCounter::Hit);
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
  }
  RectTransform& Widget(const std::string& name, SceneObject* parent, Vec2 size) {
    SceneObject& o = world.CreateObject(name, parent ? parent : canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
  }
  SceneObject* canvas;
};

TEST_F(LayoutHelpers, TheScalerSizesAWidgetFromItsParentOnceKeepingItsShapeForTheSideNotGiven) {
  struct Case {
    float height_ratio, width_ratio;
    Vec2 own, want;
  };
  const Case cases[] = {
      {0.5f, -1, {100, 50}, {800, 400}},   // height from the parent, width by the 2:1 shape
      {-1, 0.5f, {100, 50}, {200, 100}},   // width from the parent
      {0.25f, 0.25f, {100, 50}, {100, 200}},  // both given: the shape is not kept
  };
  for (const Case& c : cases) {
    RectTransform& parent = Widget("Parent", nullptr, {400, 800});
    RectTransform& own = Widget("Own", &parent.GetSceneObject(), c.own);
    auto& scaler = own.GetSceneObject().AddComponent<CUIScaler>();
    scaler.heightRatio = c.height_ratio;
    scaler.widthRatio = c.width_ratio;
    Frames(1);
    EXPECT_EQ(own.Size(), c.want) << c.height_ratio << " " << c.width_ratio;
    EXPECT_FALSE(scaler.IsEnabled()) << "once";
    parent.SetSizeDelta({40, 80});
    Frames(1);
    EXPECT_EQ(own.Size(), c.want);
    world.DestroyImmediate(parent.GetSceneObject());
  }
}

// A widget with no height when it is made has no width / height ratio: the frames until it has
// one are skipped instead of sizing it to infinity.
TEST_F(LayoutHelpers, TheScalerWaitsForAWidgetWithoutHeight) {
  RectTransform& parent = Widget("Parent", nullptr, {400, 800});
  RectTransform& own = Widget("Own", &parent.GetSceneObject(), {100, 0});
  auto& scaler = own.GetSceneObject().AddComponent<CUIScaler>();
  scaler.heightRatio = 0.5f;
  Frames(2);
  EXPECT_EQ(own.Size(), Vec2(100, 0));
  EXPECT_TRUE(scaler.IsEnabled());
  own.SetSizeDelta({100, 50});
  Frames(1);
  EXPECT_EQ(own.Size(), Vec2(800, 400));
  EXPECT_FALSE(scaler.IsEnabled());

  ScopedLogCapture log;
  RectTransform& unset = Widget("Unset", &parent.GetSceneObject(), {10, 10});
  auto& idle = unset.GetSceneObject().AddComponent<CUIScaler>();
  Frames(1);
  EXPECT_EQ(unset.Size(), Vec2(10, 10));
  EXPECT_FALSE(idle.IsEnabled());
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics).size(), 1u);
}

TEST_F(LayoutHelpers, ASquareFitKeepsTheShorterSideAsTheScreenChanges) {
  RectTransform& box = Widget("Box", nullptr, {300, 200});
  box.GetSceneObject().AddComponent<CSquareAspectFit>();
  EXPECT_EQ(box.Size(), Vec2(200, 200)) << "on creation";
  // Stretched over half the canvas: the canvas's new size gives a new shape, squared next frame.
  box.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  box.SetSizeDelta({0, 0});
  Frames(1);
  EXPECT_EQ(box.Size(), Vec2(540, 540));
  canvas->GetComponent<platform::ui::Canvas>()->ApplyScreen({2160, 3840});
  Frames(1);
  EXPECT_EQ(box.Size(), Vec2(1080, 1080));
}

TEST_F(LayoutHelpers, AGridContentFitMakesSquareCellsAndContentAsTallAsItsRows) {
  RectTransform& view = Widget("View", nullptr, {300, 250});
  RectTransform& content = Widget("Content", &view.GetSceneObject(), {0, 0});
  content.SetAnchors({0, 0}, {1, 1});
  auto& grid = content.GetSceneObject().AddComponent<platform::ui::GridLayoutGroup>();
  grid.SetConstraint(platform::ui::GridConstraint::FixedColumnCount);
  grid.SetConstraintCount(3);
  for (int i = 0; i < 7; ++i) Widget("Cell", &content.GetSceneObject(), {10, 10});
  content.GetSceneObject().AddComponent<CGridLayoutContentFit>();
  Frames(1);
  EXPECT_EQ(grid.CellSize(), Vec2(100, 100));
  EXPECT_EQ(content.SizeDelta(), Vec2(0, 50));
  EXPECT_EQ(content.Height(), 300.0f);
}

TEST_F(LayoutHelpers, AVerticalLayoutManagerSumsTheHeightsBelowIt) {
  RectTransform& list = Widget("List", nullptr, {200, 40});
  auto& group = list.GetSceneObject().AddComponent<platform::ui::VerticalLayoutGroup>();
  group.SetSpacing(10);
  group.SetPadding({0, 0, 5, 7});
  Widget("A", &list.GetSceneObject(), {200, 100});
  RectTransform& b = Widget("B", &list.GetSceneObject(), {200, 50});
  Widget("B1", &b.GetSceneObject(), {20, 30});  // the whole subtree counts
  list.GetSceneObject().AddComponent<CVerticalLayoutManager>();
  Frames(1);
  // Heights 40 (its own), 100, 50 and 30; three gaps between the four; padding 12; less its height.
  EXPECT_EQ(list.SizeDelta(), Vec2(0, 40 + 100 + 50 + 30 + 3 * 10 + 12 - 40));
}

// A label that follows a 3D object: the camera at the origin looks along +z.
class WorldLabel : public LayoutHelpers {
 protected:
  WorldLabel() {
    SceneObject& cam_object = world.CreateObject("Main Camera");
    cam_object.SetTag("MainCamera");
    cam = &cam_object.AddComponent<platform::Camera>();
    followed = &world.CreateObject("Goal");
    followed->GetTransform().SetPosition({1, 0, 10});
    followed->GetTransform().SetLocalScale({2, 2, 2});
    followed->GetTransform().SetEulerAngles({0, 90, 0});
    RectTransform& w = Widget("GoalLabel", nullptr, {200, 80});
    w.GetTransform().SetLocalScale({0.5f, 0.25f, 1});
    label = &w.GetSceneObject();
    text = &world.CreateObject("Text", label);
    text->AddComponent<RectTransform>();
    text->AddComponent<platform::ui::Text>().SetText("GOAL");
  }
  CObjectGUI& Follow(bool world_size) {
    auto g = std::make_unique<CObjectGUI>();
    g->AttachObject = followed;
    g->Offset = {0, 0, -1};  // in the object's axes: turned and doubled
    g->WorldSpaceSize = world_size;
    g->Scale = 3;
    return static_cast<CObjectGUI&>(label->AttachComponent(std::move(g)));
  }
  platform::Camera* cam;
  SceneObject* followed;
  SceneObject* label;
  SceneObject* text;
};

TEST_F(WorldLabel, TheLabelShowsFromTheSecondFrameAtTheProjectedPoint) {
  CObjectGUI& gui = Follow(false);
  Frames(1);
  EXPECT_FALSE(text->ActiveSelf()) << "hidden in its first frame";
  EXPECT_EQ(label->GetTransform().LocalScale(), Vec3(3, 3, 3));
  Frames(1);
  EXPECT_TRUE(text->ActiveSelf());
  const Vec3 point{1 - 2, 0, 10};  // (0, 0, -1) turned 90 degrees about y is (-1, 0, 0), doubled
  EXPECT_NEAR(glm::distance(gui.GetWorldSpacePosition(), point), 0.0f, 1e-5f);
  const Vec3 screen = cam->WorldToScreenPoint(point);
  EXPECT_NEAR(label->GetTransform().Position().x, screen.x, 1e-3f);
  EXPECT_NEAR(label->GetTransform().Position().y, screen.y, 1e-3f);
}

TEST_F(WorldLabel, WithWorldSizeTheLabelShrinksWithTheDistance) {
  Follow(true);
  Frames(2);
  const float distance = glm::length(Vec3(-1, 0, 10));
  EXPECT_NEAR(label->GetTransform().LocalScale().x, 0.5f * 3 / distance, 1e-5f);
  EXPECT_NEAR(label->GetTransform().LocalScale().y, 0.25f * 3 / distance, 1e-5f);
  EXPECT_EQ(label->GetTransform().LocalScale().z, 0.0f);
}

// A point at or behind the camera would be drawn mirrored: the label hides until it is in front
// again. A followed object that is switched off or gone switches the widget off.
TEST_F(WorldLabel, ThePointBehindTheCameraHidesTheLabelAndAGoneObjectSwitchesItOff) {
  Follow(false);
  Frames(2);
  ASSERT_TRUE(text->ActiveSelf());
  for (float z : {-5.0f, 0.0f}) {
    followed->GetTransform().SetPosition({1, 0, z + 0.0f});
    followed->GetTransform().SetLocalScale({0, 0, 0});  // no offset: the point is the object
    Frames(1);
    EXPECT_FALSE(text->ActiveSelf()) << z;
    EXPECT_TRUE(label->ActiveSelf()) << z;
  }
  followed->GetTransform().SetPosition({0, 0, 4});
  Frames(1);
  EXPECT_TRUE(text->ActiveSelf());
  world.DestroyImmediate(*followed);
  Frames(1);
  EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(WorldLabel, AFloatingButtonRunsItsCallsOnItsFirstClickOnly) {
  SceneObject& target = world.CreateObject("Target");
  HitCounter& counter = target.AddComponent<HitCounter>();
  RectTransform& parent_gui = Widget("Floating", nullptr, {1080, 1920});
  SceneObject& old_child = Widget("Old", &parent_gui.GetSceneObject(), {10, 10}).GetSceneObject();
  platform::Ref<SceneObject> old_ref(&old_child);
  SceneObject& prefab = world.CreateTemplate("ButtonPrefab");
  prefab.AddComponent<RectTransform>();
  prefab.AddComponent<CObjectGUI>();
  SceneObject& face = world.CreateTemplate("Face");
  face.SetParent(&prefab);
  face.AddComponent<RectTransform>();
  face.AddComponent<Button>();

  SceneObject& cube = world.CreateObject("Cube");
  cube.GetTransform().SetPosition({0, 0, 5});
  auto& attacher = cube.AddComponent<CObjectButtonAttacher>();
  attacher.ParentGUI = &parent_gui;
  attacher.ObjectButtonPrefab = &prefab;
  attacher.Offset = {0, 1, 0};
  attacher.Scale = 2;
  attacher.CallMethods = {{&target, "HitCounter", "Hit"}};
  Frames(1);
  EXPECT_FALSE(old_ref) << "the old children make way";
  SceneObject* copy = attacher.GetButtonObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &parent_gui.GetSceneObject());
  CObjectGUI* gui = copy->GetComponent<CObjectGUI>();
  EXPECT_EQ(gui->AttachObject.Get(), &cube);
  EXPECT_EQ(gui->Offset, Vec3(0, 1, 0));
  EXPECT_EQ(gui->Scale, 2.0f);
  Frames(2);  // the label shows from its second frame
  Button* button = copy->GetComponentInChildren<Button>();
  ASSERT_TRUE(button->IsActiveAndEnabled());
  button->Click();
  button->Click();
  EXPECT_EQ(counter.hits, 1);
}

TEST_F(LayoutHelpers, AButtonInATemplateFindsItsLiveTargetByTypeAndCallsItByName) {
  RectTransform& face = Widget("Face", nullptr, {100, 100});
  Button& button = face.GetSceneObject().AddComponent<Button>();
  auto& binder = face.GetSceneObject().AddComponent<CButtonAddListenerInstance>();
  binder.TargetButton = &button;
  binder.PrefabMethod = {{nullptr, "HitCounter", "Hit"}};
  Frames(3);  // nothing of that type lives yet
  EXPECT_EQ(binder.GetSceneInstance(), nullptr);
  EXPECT_TRUE(binder.IsEnabled());
  SceneObject& later = world.CreateObject("Later");
  HitCounter& counter = later.AddComponent<HitCounter>();
  Frames(1);
  EXPECT_EQ(binder.GetSceneInstance(), &counter);
  button.Click();
  EXPECT_EQ(counter.hits, 1);
  Frames(1);
  EXPECT_FALSE(binder.IsEnabled()) << "the frame after it was found";
  world.DestroyImmediate(later);
  button.Click();  // the scene object is gone: nothing is called

  auto& idle = face.GetSceneObject().AddComponent<CButtonAddListenerInstance>();
  Frames(1);
  EXPECT_FALSE(idle.IsEnabled()) << "no authored call";
}

TEST_F(LayoutHelpers, ObjectsAreSwitchedWithTheComponent) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  a.SetActive(false);
  auto& together = world.CreateObject("Switch").AddComponent<CEnableDisableTogether>();
  together.Objects = {&a, nullptr, &b};
  together.SetEnabled(false);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_FALSE(b.ActiveSelf());
  together.SetEnabled(true);
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_TRUE(b.ActiveSelf());
}

TEST_F(LayoutHelpers, AValueChangerEndsItsObjectOrItselfAfterItsLifetime) {
  for (bool whole : {true, false}) {
    SceneObject& label = world.CreateObject("Label");
    auto& changer = label.AddComponent<CTextValueChanger>();
    changer.LifeTimeSec = 0.5f;
    changer.DestroyObjectWhenFinished = whole;
    std::vector<std::string> told;
    changer.LifeTimeNotifier.Add([&](SceneObject& o) { told.push_back(o.GetName()); });
    platform::Ref<SceneObject> object(&label);
    platform::Ref<CTextValueChanger> component(&changer);
    Frames(8);  // 7 frames of 1/16 s after its start: not yet
    EXPECT_TRUE(told.empty());
    Frames(2);
    EXPECT_EQ(told, (std::vector<std::string>{"Label"}));
    EXPECT_FALSE(component);
    EXPECT_EQ(static_cast<bool>(object), !whole);
    if (object) world.DestroyImmediate(*object);
  }
}

}  // namespace
