// Pointer routing and the selectables: clicks from scripted input, what blocks a press, authored
// and code-added callbacks, toggles, sliders, the joystick and scroll views.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/InputScript.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the interface with queued or scripted pointer input and checks which widget takes a press
// and which callbacks run. The callbacks of ClickTarget and of the buttons from MakeButton append
// to this one list, so a test can compare their order across objects. The list outlives a test,
// hence the fixture clears it in SetUp and some tests clear it between phases. Input is only
// queued by the Input calls; frames must run afterwards before the result can be checked.
std::vector<std::string> g_events;

// Stands for the application's components whose operations buttons are bound to in scenes.
class ClickTarget final : public Component {
  DP_COMPONENT(ClickTarget)
  void StartPlay() { g_events.push_back("StartPlay"); }
  void OnNextLevelClicked() { g_events.push_back("OnNextLevelClicked"); }
  // Records, in its Update, how many clicks its button has had by then.
  Ref<Button> watched;
  // Writes a line each frame while a button is watched, so tests that use it have to filter the
  // list.
  void Update() override {
    if (Button* b = watched.Get()) g_events.push_back("update sees " + std::to_string(b->ClickCount()));
  }
};

class PointerTest : public UiWorld {
 protected:
  // The base fixture has to run first, as it supplies the world and canvas. The registered names
  // are what authored calls look up, so they must match the strings used in the tests.
  void SetUp() override {
    UiWorld::SetUp();
    g_events.clear();
    TypeRegistry::Register<ClickTarget>()
        .Operation("StartPlay", &ClickTarget::StartPlay)
        .Operation("OnNextLevelClicked", &ClickTarget::OnNextLevelClicked);
  }
  Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos) {
    Image& img = ColorBox(parent, name, size, pos, {0.2f, 0.6f, 1.0f, 1.0f});
    Button& b = img.GetSceneObject().AddComponent<Button>();
    // The name is captured by value because the listener outlives this call and the argument may
    // be a temporary. This listener is added before those of the test, so its line comes first
    // among the code-added ones.
    b.OnClick().AddListener([name] { g_events.push_back(name + " clicked"); });
    return b;
  }
  // Runs a script through the world until it is done (and one frame more).
  void RunScript(const std::string& text) {
    // The script system lives on the stack while the world holds on to it, so it has to be removed
    // before this function returns.
    InputScriptSystem script(InputScript::Parse(text, "clicks.txt"));
    world->AddSystem(script);
    // The limit of 200 frames keeps a script that never finishes from hanging the test. A script
    // error asks the world to quit, which ends the loop as well.
    for (int i = 0; i < 200 && !script.Exhausted() && !world->QuitRequested(); ++i) world->Step();
    world->Step();
    world->RemoveSystem(script);
  }
};

TEST_F(PointerTest, AScriptedClickPressesAndReleasesOnTheWidgetAndTheCallbackRunsBeforeUpdate) {
  Button& play = MakeButton(*canvas_object, "Play", {400, 160}, {0, -300});
  MakeButton(*canvas_object, "Other", {400, 160}, {0, 300});
  SceneObject& app = world->CreateObject("App");
  app.AddComponent<ClickTarget>().watched = &play;
  RunScript("0.05 click Play\n");
  // The release frame's click comes before that frame's Update.
  std::vector<std::string> seen;
  // Keeps only the two lines of interest: the frames before the click write \"update sees 0\", and
  // those after it repeat \"update sees 1\".
  for (const std::string& e : g_events)
    if (e == "Play clicked" || e == "update sees 1") seen.push_back(e);
  // Stops here if a line is missing, since the next checks index into the vector.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "Play clicked");
  EXPECT_EQ(seen[1], "update sees 1");
  EXPECT_EQ(play.ClickCount(), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "Other clicked"), 0);
}

TEST_F(PointerTest, ScriptedClicksOnPathsAndTheirErrors) {
  SceneObject& menu = world->CreateObject("Menu", canvas_object);
  menu.AddComponent<RectTransform>().SetSizeDelta({1080, 1920});
  MakeButton(menu, "Next Level", {300, 100}, {0, 0});
  // The path starts at the canvas object and the last name contains a space, so the rest of the
  // line has to be taken as one target.
  RunScript("0 click Canvas/Menu/Next Level\n");
  EXPECT_THAT(g_events, ElementsAre("Next Level clicked"));

  // A click without a target is refused while parsing, before any world is involved. An unknown
  // object, below, can only be noticed when the script runs.
  EXPECT_THAT([] { InputScript::Parse("0 click\n", "s.txt"); },
              ::testing::ThrowsMessage<InputScriptError>(HasSubstr("s.txt:1: click takes the name of an object")));
  ScopedLogCapture log;
  world->CreateObject("Plain");
  // The failed lookup is logged with the file name that RunScript passes and the script's line,
  // and the world is asked to quit with code 1.
  RunScript("0 click Nowhere\n");
  EXPECT_TRUE(world->QuitRequested());
  EXPECT_EQ(world->QuitCode(), 1);
  EXPECT_THAT(log.Sink().Messages(LogChannel::Diagnostics),
              ElementsAre(HasSubstr("clicks.txt:1: click: no active object named 'Nowhere'")));
}

// Each case gets a fresh panel with a button in the middle of the screen, applies one change and
// taps the button's centre. The expected count is 1 or 0 depending on whether the press should get
// through.
TEST_F(PointerTest, WhatStopsAPressFromReachingAButton) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they need is passed in.
    void (*setup)(SceneObject& canvas, SceneObject& panel, Button& button);
    bool clicks;
  };
  const Case cases[] = {
      {"nothing in the way", [](SceneObject&, SceneObject&, Button&) {}, true},
      {"a canvas group above that is not interactable",
       [](SceneObject&, SceneObject& panel, Button&) { panel.AddComponent<CanvasGroup>().SetInteractable(false); },
       false},
      {"the button's own flag", [](SceneObject&, SceneObject&, Button& b) { b.SetInteractable(false); }, false},
      {"a panel drawn over it",
       [](SceneObject& canvas, SceneObject&, Button&) {
         // The overlay is created on the canvas after the panel, so it is drawn later and is met
         // first by a press. It has no click handler of its own and still swallows the press.
         ColorBox(canvas, "Overlay", {1080, 1920}, {0, 0}, {0, 0, 0, 0.5f});
       },
       false},
      {"a panel over it whose group lets presses through",
       [](SceneObject& canvas, SceneObject&, Button&) {
         // Same overlay, but its group opts out of hit testing, so the press goes on to the button
         // beneath.
         ColorBox(canvas, "Overlay", {1080, 1920}, {0, 0}, {0, 0, 0, 0.5f})
             .GetSceneObject()
             .AddComponent<CanvasGroup>()
             .SetBlocksRaycasts(false);
       },
       true},
      {"a panel over it that is not a raycast target",
       [](SceneObject& canvas, SceneObject&, Button&) {
         // Here the image itself opts out, which has the same effect without a group.
         ColorBox(canvas, "Overlay", {1080, 1920}, {0, 0}, {0, 0, 0, 0.5f}).SetRaycastTarget(false);
       },
       true},
      {"a disabled button over it",
       [](SceneObject& canvas, SceneObject&, Button&) {
         // A button that is not interactable still blocks: the press is not handed on to the
         // enabled button beneath it.
         ColorBox(canvas, "Cover", {300, 300}, {0, 0}, {1, 1, 1, 1})
             .GetSceneObject()
             .AddComponent<Button>()
             .SetInteractable(false);
       },
       false},
      {"its panel hidden", [](SceneObject&, SceneObject& panel, Button&) { panel.SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_events.clear();
    SceneObject& panel = world->CreateObject("Panel", canvas_object);
    panel.AddComponent<RectTransform>().SetSizeDelta({800, 800});
    Button& b = MakeButton(panel, "Button", {200, 100}, {0, 0});
    c.setup(*canvas_object, panel, b);
    // The button covers 440..640 by 910..1010, so this point is its centre.
    Tap({540, 960});
    Frames(1);
    EXPECT_EQ(b.ClickCount(), c.clicks ? 1 : 0);
    // Leaves the canvas empty for the next case, otherwise an earlier overlay would cover the new
    // button. The child list is copied because destroying a child changes the list being walked.
    for (SceneObject* child : std::vector<SceneObject*>(canvas_object->Children())) world->DestroyImmediate(*child);
  }
}

TEST_F(PointerTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
  Button& a = MakeButton(*canvas_object, "A", {200, 200}, {-300, 0});
  Button& b = MakeButton(*canvas_object, "B", {200, 200}, {300, 0});
  // A covers 140..340 and B 740..940 across, so 240 and 840 are their centres. Running a frame
  // after each queued event lets the state be checked at each stage.
  Input::QueuePress({240, 960});
  Frames(1);
  EXPECT_TRUE(a.IsPressed());
  EXPECT_EQ(ui->Pressed(), &a);
  Input::QueueMove({840, 960});
  Frames(1);
  EXPECT_FALSE(a.IsPressed()) << "the pointer left it";
  Input::QueueRelease();
  Frames(1);
  EXPECT_EQ(a.ClickCount(), 0);
  EXPECT_EQ(b.ClickCount(), 0) << "B was not pressed";

  // Off and back on before the release: a click.
  Input::QueuePress({240, 960});
  Frames(1);
  // This point lies outside both buttons, while the next one, (250, 950), is back inside A. The
  // press stays with A in the meantime, so the release there counts.
  Input::QueueMove({540, 300});
  Frames(1);
  Input::QueueMove({250, 950});
  Frames(1);
  EXPECT_TRUE(a.IsPressed());
  Input::QueueRelease();
  Frames(1);
  // The first gesture left the count at 0, so this single click comes from the second one.
  EXPECT_EQ(a.ClickCount(), 1);
}

TEST_F(PointerTest, PressedAndDisabledButtonsAreTinted) {
  Button& b = MakeButton(*canvas_object, "B", {200, 200}, {0, 0});
  b.Colors().PressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  b.Colors().DisabledColor = {1.0f, 1.0f, 1.0f, 0.25f};
  // Without a fade the new tint is complete in the first frame drawn; with one the checks would
  // see a colour in between.
  b.Colors().FadeDuration = 0.0f;
  Graphic& g = *b.TargetGraphic();
  // The tint is a drawing matter: it is brought up to date when the interface is drawn.
  auto frame = [&] {
    Frames(1);
    // Building the draw list is enough to refresh the tint, so this test needs no OpenGL context.
    ui->BuildDrawList(*world);
  };
  frame();
  EXPECT_EQ(g.CurrentTint(), Rgba(1.0f));
  Input::QueuePress({540, 960});
  frame();
  EXPECT_EQ(g.CurrentTint(), Rgba(0.5f, 0.5f, 0.5f, 1.0f));
  Input::QueueRelease();
  frame();
  EXPECT_EQ(g.CurrentTint(), Rgba(1.0f));
  b.SetInteractable(false);
  frame();
  EXPECT_EQ(g.CurrentTint(), Rgba(1.0f, 1.0f, 1.0f, 0.25f));
  EXPECT_EQ(g.Color(), Rgba(0.2f, 0.6f, 1.0f, 1.0f)) << "the colour itself is left alone";
}

TEST_F(PointerTest, AuthoredCallsStayWhenCodeRemovesItsOwn) {
  SceneObject& app = world->CreateObject("App");
  app.AddComponent<ClickTarget>();
  Button& b = MakeButton(*canvas_object, "Play", {200, 200}, {0, 0});
  b.OnClick().Authored().push_back({&app, "ClickTarget", "StartPlay"});
  b.OnClick().Authored().push_back({&app, "", "OnNextLevelClicked"});  // found by operation name
  b.OnClick().AddListener([] { g_events.push_back("code 2"); });
  // Click() invokes the callbacks directly, with no pointer input or frame. Authored calls run
  // first in their stored order, then the listeners in the order they were added.
  b.Click();
  EXPECT_THAT(g_events, ElementsAre("StartPlay", "OnNextLevelClicked", "Play clicked", "code 2"));

  // As AddButtonOnClick does: drop what code added, add one handler.
  g_events.clear();
  // This also drops the listener that MakeButton added, so \"Play clicked\" is missing from the
  // next list.
  b.OnClick().RemoveAllListeners();
  b.OnClick().AddListener([] { g_events.push_back("handler"); });
  b.Click();
  EXPECT_THAT(g_events, ElementsAre("StartPlay", "OnNextLevelClicked", "handler"));

  // A copy of the button carries the authored calls, not the code-added ones.
  g_events.clear();
  // Only the button is copied; App lies outside it, so the copied calls still reach the same
  // ClickTarget.
  SceneObject& copy = world->Instantiate(b.GetSceneObject());
  copy.GetComponent<Button>()->Click();
  EXPECT_THAT(g_events, ElementsAre("StartPlay", "OnNextLevelClicked"));
}

TEST_F(PointerTest, BrokenCallbacksAreReportedAndTheOthersStillRun) {
  ScopedLogCapture log;
  SceneObject& app = world->CreateObject("App");
  app.AddComponent<ClickTarget>();
  Button& b = MakeButton(*canvas_object, "Play", {200, 200}, {0, 0});
  // The three entries fail in different ways: an unknown operation on a real component, an unknown
  // component type, and no target object. Each gives its own message and the calls after it go on.
  b.OnClick().Authored().push_back({&app, "ClickTarget", "NoSuchThing"});
  b.OnClick().Authored().push_back({&app, "NoSuchType", "StartPlay"});
  b.OnClick().Authored().push_back({nullptr, "ClickTarget", "StartPlay"});
  b.OnClick().AddListener([] { throw std::runtime_error("boom"); });
  // Declared before the listener because the lambda refers to it by reference: the id is known
  // only once AddListener has returned, which is before the first click.
  uint32_t self = 0;
  self = b.OnClick().AddListener([&] {
    g_events.push_back("once");
    b.OnClick().RemoveListener(self);
  });
  // Adds another listener on every click. One added during a click waits for the next click, so
  // the first list lacks its line and the second has it exactly once.
  b.OnClick().AddListener([&] { b.OnClick().AddListener([] { g_events.push_back("added while running"); }); });
  b.Click();
  EXPECT_THAT(g_events, ElementsAre("Play clicked", "once"));
  EXPECT_THAT(log.Sink().Messages(LogChannel::Diagnostics),
              ElementsAre(HasSubstr("OnClick of Button on 'Canvas/Play': ClickTarget on 'App' has no operation "
                                    "'NoSuchThing'"),
                          HasSubstr("OnClick of Button on 'Canvas/Play': no component type named 'NoSuchType'"),
                          HasSubstr("the call of 'StartPlay' has no target object"),
                          HasSubstr("exception in a callback of OnClick of Button on 'Canvas/Play': boom")));
  // The second click starts with an empty list. \"once\" must not come back, since that listener
  // removed itself during the first click.
  g_events.clear();
  log.Sink().Clear();
  b.Click();
  EXPECT_THAT(g_events, ElementsAre("Play clicked", "added while running"));
}

TEST_F(PointerTest, ToggleFlipsOnClickAndTellsItsListenersTheNewValue) {
  Image& box = ColorBox(*canvas_object, "Sound", {120, 120}, {0, 0}, {1, 1, 1, 1});
  Image& check = ColorBox(box.GetSceneObject(), "Check", {80, 80}, {0, 0}, {0, 0, 0, 1});
  // The check mark covers the centre of the box, where the taps land; taking it out of hit testing
  // leaves the box as the target.
  check.SetRaycastTarget(false);
  Toggle& t = box.GetSceneObject().AddComponent<Toggle>();
  t.SetCheckmark(&check);
  std::vector<bool> values;
  t.OnValueChanged().AddListener([&](bool on) { values.push_back(on); });
  t.OnValueChanged().AddListener([&](bool on) { values.push_back(!on); });  // earlier ones stay
  EXPECT_TRUE(t.IsOn());
  Tap({540, 960});
  EXPECT_FALSE(t.IsOn());
  EXPECT_FALSE(check.IsEnabled()) << "the check mark is hidden while off";
  Tap({540, 960});
  EXPECT_TRUE(check.IsEnabled());
  // Two listeners run per change, the second storing the opposite value: switching off gives
  // false, true and switching on gives true, false.
  EXPECT_THAT(values, ElementsAre(false, true, true, false));
  t.SetIsOn(true);
  EXPECT_EQ(values.size(), 4u) << "no change, no call";
}

TEST_F(PointerTest, SliderFollowsThePointerAlongItsTrack) {
  RectTransform& track = Widget(*canvas_object, "Fever", {800, 40});
  track.GetSceneObject().AddComponent<Image>();
  RectTransform& fill = Widget(track.GetSceneObject(), "Fill", {0, 0});
  // The fill lies over the track, so it is kept out of hit testing and presses land on the track's
  // image.
  fill.GetSceneObject().AddComponent<Image>().SetRaycastTarget(false);
  Slider& s = track.GetSceneObject().AddComponent<Slider>();
  s.SetFillRect(&fill);
  std::vector<float> values;
  s.OnValueChanged().AddListener([&](float v) { values.push_back(v); });
  // Setting the value from code calls the listeners too, which makes this the first of the four
  // values counted below. The track is 800 wide, so one half gives a fill of 400.
  s.SetValue(0.5f);
  EXPECT_NEAR(fill.ScreenRect().width, 400, 1e-3f) << "the fill grows with the value";

  // The track spans 140..940 across, so 340 is 200 of 800 pixels along it.
  Input::QueuePress({140 + 200, 960});  // a quarter of the way along
  Frames(1);
  EXPECT_NEAR(s.Value(), 0.25f, 1e-5f);
  Input::QueueMove({140 + 600, 970});
  Frames(1);
  EXPECT_NEAR(s.Value(), 0.75f, 1e-5f);
  // Far outside the track, yet the slider keeps following because the press began on it. The
  // position is limited to the right end.
  Input::QueueMove({2000, 970});
  Frames(1);
  EXPECT_FLOAT_EQ(s.Value(), 1.0f) << "clamped at the end";
  Input::QueueRelease();
  Frames(1);
  // One call from SetValue and one each from the press and the two moves; the release changes
  // nothing and adds none.
  EXPECT_EQ(values.size(), 4u);
  EXPECT_NEAR(fill.ScreenRect().width, 800, 1e-3f);

  s.SetRange(0, 10);
  s.SetWholeNumbers(true);
  // With whole numbers 3.4 becomes 3, and -5 is limited to the lower end of the range, 0.
  s.SetValue(3.4f);
  EXPECT_FLOAT_EQ(s.Value(), 3.0f);
  s.SetValue(-5);
  EXPECT_FLOAT_EQ(s.Value(), 0.0f);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.0f);
}

TEST_F(PointerTest, JoystickGivesTheHandlesDirectionWithinItsCircle) {
  RectTransform& bg = Widget(*canvas_object, "Stick", {400, 400}, {0, -500});
  Image& bg_img = bg.GetSceneObject().AddComponent<Image>();
  RectTransform& handle = Widget(bg.GetSceneObject(), "Handle", {120, 120});
  Image& handle_img = handle.GetSceneObject().AddComponent<Image>();
  handle_img.SetRaycastTarget(false);
  Joystick& j = bg.GetSceneObject().AddComponent<Joystick>();
  j.SetBackground(&bg);
  j.SetHandle(&handle);
  j.SetDeadZone(0.1f);
  // The stick is 500 below the canvas centre (540, 960). Its background is 400 wide, which makes
  // the radius 200.
  const glm::vec2 centre(540, 460);
  Input::QueuePress(centre + glm::vec2(100, 0));
  Frames(1);
  EXPECT_TRUE(j.IsHeld());
  // 100 of 200 pixels gives 0.5 exactly: the dead zone of 0.1 cuts off small values but does not
  // rescale the larger ones.
  EXPECT_NEAR(j.Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(j.Vertical(), 0.0f, 1e-4f);
  EXPECT_NEAR(handle.AnchoredPosition().x, 100, 1e-3f);
  // Five radii down, and the pointer is far off the widget; the stick is still held and its
  // direction has length 1.
  Input::QueueMove(centre + glm::vec2(0, -1000));
  Frames(1);
  EXPECT_NEAR(j.Vertical(), -1.0f, 1e-4f) << "clamped to the circle";
  // 10 of 200 pixels is 0.05, below the dead zone of 0.1.
  Input::QueueMove(centre + glm::vec2(10, 0));
  Frames(1);
  EXPECT_EQ(j.Direction(), glm::vec2(0.0f)) << "in the dead zone";
  Input::QueueRelease();
  Frames(1);
  EXPECT_FALSE(j.IsHeld());
  EXPECT_EQ(handle.AnchoredPosition(), glm::vec2(0.0f));

  j.SetShowGraphics(false);
  EXPECT_FALSE(bg_img.IsEnabled());
  EXPECT_FALSE(handle_img.IsEnabled());
  j.SetShowGraphics(true);
  EXPECT_TRUE(handle_img.IsEnabled());
}

TEST_F(PointerTest, DraggingAListScrollsItAndTheButtonUnderTheFingerDoesNotClick) {
  RectTransform& view = Widget(*canvas_object, "List", {600, 800});
  // The image gives the view a surface that takes presses wherever no item lies under the pointer.
  view.GetSceneObject().AddComponent<Image>();
  view.GetSceneObject().AddComponent<RectMask>();
  RectTransform& content = Widget(view.GetSceneObject(), "Content", {600, 2000});
  // Anchored to the view's top edge with the pivot at its own top, so an anchored y of 0 means
  // scrolled to the start. A size delta of 0 across takes the view's width.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 2000});
  content.SetAnchoredPosition({0, 0});
  ScrollRect& scroll = view.GetSceneObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetMovementType(ScrollMovement::Clamped);
  // Without inertia the list stops where the pointer left it, so the positions below can be
  // checked exactly.
  scroll.SetInertia(false);
  Button& item = MakeButton(content.GetSceneObject(), "Item", {500, 150}, {0, 0});
  auto* item_rt = item.GetSceneObject().GetComponent<RectTransform>();
  item_rt->SetAnchors({0.5f, 1}, {0.5f, 1});
  item_rt->SetAnchoredPosition({0, -200});
  const float top = content.ScreenRect().y + content.ScreenRect().height;
  // The view is 800 high around y = 960, so it spans 560..1360 and the content's top starts at
  // 1360.
  EXPECT_NEAR(top, 1360, 1e-3f);

  glm::vec2 p = item.GetSceneObject().GetComponent<RectTransform>()->ScreenCenter();
  Input::QueuePress(p);
  Frames(1);
  EXPECT_EQ(ui->Pressed(), &item);
  // A move of 120 is enough to turn the press into a drag; the scroll view takes the press over
  // from the item, which therefore gets no click on release.
  Input::QueueMove(p + glm::vec2(0, 120));
  Frames(1);
  EXPECT_EQ(ui->Pressed(), &scroll) << "the press became a drag of the list";
  Input::QueueRelease(p + glm::vec2(0, 120));
  Frames(1);
  EXPECT_EQ(item.ClickCount(), 0);
  // The content follows by the full 120 pixels, with nothing lost to recognising the drag.
  EXPECT_NEAR(content.ScreenRect().y + content.ScreenRect().height, 1360 + 120, 1e-2f);

  // Clamped: the list cannot be pulled down past its top.
  Input::QueuePress(p);
  Frames(1);
  // The top stands at 1480, so following the pointer fully would put it at 580. Clamping stops it
  // at 1360, which is a normalized y of 1.
  Input::QueueMove(p + glm::vec2(0, -900));
  Frames(1);
  Input::QueueRelease();
  Frames(2);
  EXPECT_NEAR(content.ScreenRect().y + content.ScreenRect().height, 1360, 1e-2f);
  EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f, 1e-4f);
  scroll.SetNormalizedPosition({0, 0});
  // Normalized 0 lines the content's bottom up with the view's bottom edge at 560.
  EXPECT_NEAR(content.ScreenRect().y, 560, 1e-2f) << "the bottom of the list at the bottom of the view";

  // A tap without a drag still clicks an item.
  scroll.SetNormalizedPosition({0, 1});
  // Scrolling back to the top puts the item under p again, where it was when p was measured.
  Tap(p);
  EXPECT_EQ(item.ClickCount(), 1);
}

}  // namespace
}  // namespace uitest
