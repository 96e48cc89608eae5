// Anchors, pivots and size deltas to rectangles; canvas scaling; what happens to widgets when
// their parent, anchors or parent object change; copies of widgets.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

// Checks the arithmetic that turns anchors, pivot, size delta and anchored position into screen
// rectangles, with no drawing involved. Tests set these values on a RectTransform, have the canvas
// take its size through ApplyScreen, UpdateLayout or a frame, and compare ScreenRect with numbers
// worked out by hand. Rectangles have their origin at the lower left with y going up. Later tests
// change the parent, the Transform or the fields by name and check that the derived values still
// agree.
void ExpectRect(const Rect& r, const Rect& e, const std::string& what) {
  EXPECT_NEAR(r.x, e.x, 1e-3f) << what;
  EXPECT_NEAR(r.y, e.y, 1e-3f) << what;
  EXPECT_NEAR(r.width, e.width, 1e-3f) << what;
  EXPECT_NEAR(r.height, e.height, 1e-3f) << what;
}

using RectTransformTest = UiWorld;

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaGiveTheScreenRect) {
  struct Case {
    const char* name;
    glm::vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    Rect expected;  // screen pixels on the 1080 x 1920 canvas
  };
  // The size is the parent's size times the anchor span, plus the size delta. For the bottom strip
  // that is 1080 - 40 = 1040 wide; its pivot sits at 540, so x = 540 - 520 = 20. For the top right
  // corner the pivot is at (1080 - 20, 1920 - 30) = (1060, 1890), and taking off 100 x 50 gives
  // (960, 1840).
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-20, -30}, {960, 1840, 100, 50}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {-40, 120}, {0, 10}, {20, 10, 1040, 120}},
      {"full stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -200}, {0, 0}, {50, 100, 980, 1720}},
      {"bottom left by its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {30, 40, 10, 20}},
      {"middle half, hanging from its top", {.25f, .5f}, {.75f, .5f}, {0, 1}, {0, 80}, {0, 0}, {270, 880, 540, 80}},
  };
  canvas->ApplyScreen(Input::Screen());
  for (const Case& c : cases) {
    RectTransform& rt = Widget(*canvas_object, c.name, {0, 0});
    rt.SetAnchors(c.anchor_min, c.anchor_max);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.size_delta);
    rt.SetAnchoredPosition(c.anchored);
    ExpectRect(rt.ScreenRect(), c.expected, c.name);
    // The anchored position must read back unchanged, although the rectangle was worked out in
    // between.
    EXPECT_EQ(rt.AnchoredPosition(), c.anchored) << c.name;
  }
}

TEST_F(RectTransformTest, CanvasScalerKeepsTheLayoutOnOtherScreens) {
  CanvasScaler& scaler = canvas_object->AddComponent<CanvasScaler>();
  RectTransform& corner = Widget(*canvas_object, "Corner", {100, 50});
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetAnchoredPosition({-20, -30});
  struct Case {
    const char* name;
    ScreenSize screen;
    float match;
    float scale;
    Rect expected;
  };
  // Match 0 takes the scale from the width and match 1 from the height, so 2400 / 1920 gives 1.25.
  // Offsets and sizes are scaled alike: x = 1080 - 20 * 1.25 - 100 * 1.25 = 930 and y = 2400 -
  // 37.5 - 62.5 = 2300.
  const Case cases[] = {
      {"reference screen", {1080, 1920}, 0.0f, 1.0f, {960, 1840, 100, 50}},
      {"half size", {540, 960}, 0.0f, 0.5f, {480, 920, 50, 25}},
      {"taller phone, width matched", {1080, 2400}, 0.0f, 1.0f, {960, 2320, 100, 50}},
      {"taller phone, height matched", {1080, 2400}, 1.0f, 1.25f, {930, 2300, 125, 62.5f}},
  };
  for (const Case& c : cases) {
    scaler.SetMatchWidthOrHeight(c.match);
    Input::SetScreen(c.screen);
    // Applies the new screen and match value without running a frame.
    ui->UpdateLayout(*world);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.name;
    ExpectRect(corner.ScreenRect(), c.expected, c.name);
  }
}

TEST_F(RectTransformTest, BadScalerSettingsAreReportedAndLeaveTheCanvasUnscaled) {
  ScopedLogCapture log;
  CanvasScaler& scaler = canvas_object->AddComponent<CanvasScaler>();
  // A width of 0 cannot be divided by, so the settings are rejected as a whole even though the
  // height is usable.
  scaler.SetReferenceResolution({0, 1920});
  Input::SetScreen({540, 960});
  ui->UpdateLayout(*world);
  // The second pass meets the same bad setting and must not log it again.
  ui->UpdateLayout(*world);
  // Good settings would give 0.5 on this screen, so 1 shows that no scaling took place.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  auto lines = log.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(lines.size(), 1u) << "reported once";
  EXPECT_NE(lines[0].find("CanvasScaler on 'Canvas': ReferenceResolution (0, 1920) is not a positive size"),
            std::string::npos)
      << lines[0];
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentChanges) {
  canvas->ApplyScreen(Input::Screen());
  RectTransform& panel = Widget(*canvas_object, "Panel", {400, 300});
  RectTransform& close = Widget(panel.GetSceneObject(), "Close", {40, 40});
  close.SetAnchors({1, 1}, {1, 1});
  close.SetAnchoredPosition({-30, -30});
  RectTransform& strip = Widget(panel.GetSceneObject(), "Strip", {0, 20});
  strip.SetAnchors({0, 0}, {1, 0});
  strip.SetPivot({0.5f, 0.0f});
  // The panel spans 340..740 by 810..1110. The button's centre is 30 in from the corner (740,
  // 1110), at (710, 1080), and half its size less gives (690, 1060).
  ExpectRect(close.ScreenRect(), {690, 1060, 40, 40}, "before");

  // The panel grows around its centre: the button stays 30 pixels in from the new corner and
  // the strip spans the new width.
  panel.SetSizeDelta({600, 500});
  ExpectRect(close.ScreenRect(), {790, 1160, 40, 40}, "after a resize");
  ExpectRect(strip.ScreenRect(), {240, 710, 600, 20}, "stretched strip");
  EXPECT_EQ(close.AnchoredPosition(), glm::vec2(-30, -30));

  // A new pivot moves the rectangle around the panel's position; the children go with it.
  panel.SetPivot({0, 0});
  // With the pivot at its lower left the panel starts at the canvas centre. Its upper right corner
  // is then (1140, 1460), which puts the button's centre at (1110, 1430).
  ExpectRect(panel.ScreenRect(), {540, 960, 600, 500}, "panel by its corner");
  ExpectRect(close.ScreenRect(), {1090, 1410, 40, 40}, "after a new pivot");
}

TEST_F(RectTransformTest, NewAnchorsKeepTheAnchoredPosition) {
  // Icons on a race bar are placed by setting both anchors to (p, 0.5).
  canvas->ApplyScreen(Input::Screen());
  RectTransform& bar = Widget(*canvas_object, "Bar", {1000, 40});
  RectTransform& icon = Widget(bar.GetSceneObject(), "Icon", {20, 20});
  for (float p : {0.0f, 0.25f, 1.0f}) {
    icon.SetAnchors({p, 0.5f}, {p, 0.5f});
    // The bar spans 40..1040, and the icon's anchored position stays 0, so it sits right on its
    // anchor: p = 0.25 gives 290.
    EXPECT_NEAR(icon.ScreenCenter().x, 40.0f + 1000.0f * p, 1e-3f) << p;
    EXPECT_NEAR(icon.ScreenCenter().y, 960.0f, 1e-3f) << p;
  }
}

TEST_F(RectTransformTest, WritesReadBackAtOnce) {
  RectTransform& rt = Widget(*canvas_object, "W", {10, 10});
  rt.SetSizeDelta({321, 123});
  EXPECT_EQ(rt.SizeDelta(), glm::vec2(321, 123));
  EXPECT_FLOAT_EQ(rt.Width(), 321);
  rt.SetSizeWithCurrentAnchors(Axis::Vertical, 77);
  EXPECT_FLOAT_EQ(rt.Height(), 77);
  rt.SetAnchors({0, 0}, {1, 1});
  canvas->ApplyScreen(Input::Screen());
  // For stretched anchors the width is the parent's width plus the size delta, so a width of 500
  // on a canvas of 1080 has to be stored as -580. The parent's size must be known for this.
  rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
  EXPECT_FLOAT_EQ(rt.Width(), 500);
  EXPECT_FLOAT_EQ(rt.SizeDelta().x, 500 - 1080);
}

TEST_F(RectTransformTest, AWidgetPlacedAtAScreenPointStaysThereThroughFrames) {
  // Flying labels are put where a 3D point projects, by world position in pixels.
  RectTransform& panel = Widget(*canvas_object, "Panel", {600, 600}, {100, -200});
  RectTransform& label = Widget(panel.GetSceneObject(), "Label", {120, 60});
  // World units on the canvas are screen pixels. Writing the Transform directly must update the
  // anchored position, or the next layout would put the label back.
  label.GetTransform().SetPosition({300, 1500, 0});
  // Several frames, so that a layout pass that moves the label back would show.
  Frames(3);
  EXPECT_NEAR(label.ScreenCenter().x, 300, 1e-3f);
  EXPECT_NEAR(label.ScreenCenter().y, 1500, 1e-3f);
  // Reparenting keeps the world placement and gives a new anchored position.
  RectTransform& other = Widget(*canvas_object, "Other", {100, 100}, {-300, 0});
  label.GetSceneObject().SetParent(&other.GetSceneObject(), true);
  Frames(1);
  EXPECT_NEAR(label.ScreenCenter().x, 300, 1e-3f);
  EXPECT_NEAR(label.ScreenCenter().y, 1500, 1e-3f);
  // Other is centred on (240, 960), so the label at (300, 1500) is now (60, 540) from it.
  EXPECT_NEAR(label.AnchoredPosition().x, 300 - 240, 1e-3f);
  EXPECT_NEAR(label.AnchoredPosition().y, 1500 - 960, 1e-3f);
}

// Writes one vec2 field by name, as a scene loader does through the field visitor.
class Vec2Writer final : public FieldVisitor {
 public:
  Vec2Writer(const char* name, glm::vec2 value) : name_(name), value_(value) {}
  // The other overloads do nothing, so a visit changes no field but the one named.
  void Field(const char*, bool&) override {}
  void Field(const char*, int32_t&) override {}
  void Field(const char*, int64_t&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, double&) override {}
  void Field(const char*, std::string&) override {}
  // Fields are passed by reference, so assigning here writes into the component. A name that
  // matches no vec2 field changes nothing and gives no error.
  void Field(const char* n, glm::vec2& v) override {
    if (std::string(n) == name_) v = value_;
  }
  void Field(const char*, glm::vec3&) override {}
  void Field(const char*, glm::vec4&) override {}
  void Field(const char*, glm::quat&) override {}
  void Field(const char*, RefBase&) override {}
  void EnumField(const char*, int64_t&) override {}
  void Array(const char*, ArrayAccess&) override {}
  bool BeginRecord(const char*) override { return true; }
  void EndRecord() override {}

 private:
  std::string name_;
  glm::vec2 value_;
};

TEST_F(RectTransformTest, SceneFilesPlaceWidgetsByAnchoredPosition) {
  canvas->ApplyScreen(Input::Screen());
  SceneObject& holder = world->CreateObject("Holder", canvas_object);
  // While the object is inactive the fields can arrive one at a time, and the placement is worked
  // out from the complete set when it is activated.
  holder.SetActive(false);  // as a load does: fields first, creation after
  RectTransform& rt = holder.AddComponent<RectTransform>();
  for (auto [name, value] : {std::pair{"AnchorMin", glm::vec2(1, 0)}, {"AnchorMax", glm::vec2(1, 0)},
                             {"Pivot", glm::vec2(1, 0)}, {"SizeDelta", glm::vec2(80, 40)},
                             {"AnchoredPosition", glm::vec2(-10, 20)}}) {
    Vec2Writer w(name, value);
    // Each pass visits the whole component but writes only one field, so five passes fill in the
    // widget.
    rt.Reflect(w);
  }
  holder.SetActive(true);
  // The anchor is the lower right corner (1080, 0). The pivot lands at (1070, 20), and the width
  // of 80 to its left gives x = 990.
  ExpectRect(rt.ScreenRect(), {990, 20, 80, 40}, "loaded widget");
  // Once applied the Transform holds the position: moving it by hand is not undone.
  rt.GetTransform().SetPosition({500, 500, 0});
  Frames(1);
  // The position is that of the pivot, here the right edge, so the left edge is 500 - 80 = 420.
  EXPECT_NEAR(rt.ScreenRect().x, 420, 1e-3f);
}

// A canvas from a scene file carries an authored anchored position too; the screen still places
// it as its creation hook runs, so widgets created after it read their screen place at once (a
// slide-in widget remembers where it rests when it is created).
TEST_F(RectTransformTest, ACanvasFromASceneFileIsPlacedByTheScreenWhenItComesToLife) {
  SceneObject& root = world->CreateObject("Loaded");
  root.SetActive(false);  // as a load does: fields first, creation after
  root.AddComponent<Canvas>();  // before its rectangle, as in the game's canvas
  RectTransform& canvas_rect = root.AddComponent<RectTransform>();
  Vec2Writer at("AnchoredPosition", glm::vec2(0, 0));
  canvas_rect.Reflect(at);
  SceneObject& corner = world->CreateObject("Corner", &root);
  RectTransform& rt = corner.AddComponent<RectTransform>();
  for (auto [name, value] : {std::pair{"AnchorMin", glm::vec2(1, 1)}, {"AnchorMax", glm::vec2(1, 1)},
                             {"Pivot", glm::vec2(1, 1)}, {"SizeDelta", glm::vec2(80, 40)},
                             {"AnchoredPosition", glm::vec2(-10, -20)}}) {
    Vec2Writer w(name, value);
    rt.Reflect(w);
  }
  root.SetActive(true);
  EXPECT_EQ(root.GetTransform().Position(), glm::vec3(540, 960, 0));
  EXPECT_EQ(corner.GetTransform().Position(), glm::vec3(1070, 1900, 0));
}

TEST_F(RectTransformTest, ACopiedLabelIsAWorkingLabel) {
  canvas->ApplyScreen(Input::Screen());
  RectTransform& counter = Widget(*canvas_object, "Counter", {300, 200}, {200, 700});
  RectTransform& label_rt = Widget(counter.GetSceneObject(), "RewardText", {160, 80}, {-40, 10});
  label_rt.SetAnchors({1, 1}, {1, 1});
  Text& label = label_rt.GetSceneObject().AddComponent<Text>();
  label.SetText("+10");
  label.SetFontSize(48);
  label.SetColor({1, 0.8f, 0.1f, 1});
  label.SetAlignment(TextAnchor::MiddleCenter);

  // As the object pool does: a copy at the top level, then a child of the template's parent,
  // keeping its world placement.
  SceneObject& copy = world->Instantiate(label_rt.GetSceneObject());
  // The true keeps the world placement. The anchored position is worked out anew under the same
  // parent and so equals that of the template.
  copy.SetParent(&counter.GetSceneObject(), true);
  auto* copy_rt = copy.GetComponent<RectTransform>();
  auto* copy_text = copy.GetComponent<Text>();
  ASSERT_NE(copy_rt, nullptr);
  ASSERT_NE(copy_text, nullptr);
  EXPECT_EQ(copy_text->GetText(), "+10");
  EXPECT_EQ(copy_text->FontSize(), 48);
  EXPECT_EQ(copy_text->Color(), label.Color());
  EXPECT_EQ(copy_rt->AnchorMin(), glm::vec2(1, 1));
  ExpectRect(copy_rt->ScreenRect(), label_rt.ScreenRect(), "same place as the template");
  EXPECT_EQ(copy_rt->AnchoredPosition(), label_rt.AnchoredPosition());

  // Changes only the copy, which has to lay out and draw its own text from here on.
  copy_text->SetFontSize(copy_text->FontSize() + 10);
  copy_text->SetText("+25");
  // The parent widgets have no graphic, so the vertices come from the two labels alone: 2 * 3 * 4
  // = 24.
  const DrawList& list = ui->BuildDrawList(*world);
  // Both labels draw: three glyphs each, four vertices a glyph.
  EXPECT_EQ(list.Vertices().size(), 2u * 3u * 4u);
}

}  // namespace
}  // namespace uitest
