// A sample overlay with every kind of widget, drawn offscreen at phone size. The picture goes to
// $DP_UI_SAMPLE_PNG (docs/ui-toolkit-sample.png is made this way) or to the test's temporary
// folder.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiParticleEmitter.h"

namespace uitest {
namespace {

// Colour channels run from 0 to 1. The fourth one is alpha, and these shared tints are opaque.
const Rgba kInk{0.16f, 0.20f, 0.34f, 1.0f};
const Rgba kWhite{1, 1, 1, 1};
// The test reads this colour back from the finished picture: 0.78 * 255 is about 199 and 0.30 *
// 255 about 77. A change here needs new expected values there.
const Rgba kGreen{0.30f, 0.78f, 0.47f, 1.0f};
const Rgba kOrange{1.0f, 0.60f, 0.22f, 1.0f};
const Rgba kBlue{0.26f, 0.55f, 0.96f, 1.0f};
const Rgba kGold{1.0f, 0.80f, 0.20f, 1.0f};
const Rgba kTrack{0.85f, 0.88f, 0.95f, 1.0f};

// Sets both anchors to one point, so the widget keeps the size it was created with and does not
// stretch with its parent. The position is then the offset from that point to the pivot: anchor
// and pivot {1, 1} with {-40, -50} put the top right corner 40 units left of and 50 below the
// parent's.
RectTransform& Place(RectTransform& rt, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos) {
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// Builds on a plain colour box and switches it to nine-slice drawing, so one small picture serves
// wide bars and large panels without stretched corners. The corner value goes to the slice scale;
// the thin bars below pass less than 1 and the big card slightly more.
Image& Rounded(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos, Rgba color,
               float corner = 1.0f) {
  Image& img = ColorBox(parent, name, size, pos, color);
  img.SetSpriteName("RoundedRect");
  img.SetType(ImageType::Sliced);
  img.SetSliceScale(corner);
  return img;
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& s, int size, Rgba color,
            glm::vec2 box, glm::vec2 pos = {0, 0}, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
  RectTransform& rt = Widget(parent, name, box, pos);
  Text& t = rt.GetSceneObject().AddComponent<Text>();
  t.SetText(s);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(align);
  // A label must not take the touch meant for the button or panel it lies on.
  t.SetRaycastTarget(false);
  if (bold) t.SetStyle(FontStyle::Bold);
  return t;
}

// Puts the shadow, the button and the background picture on one object and hangs the caption below
// it as a child. Callers inside a layout group can pass a token size such as {10, 10}, because the
// group sets the real one.
Button& PillButton(SceneObject& parent, const std::string& name, const std::string& caption, Rgba color,
                   glm::vec2 size, glm::vec2 pos = {0, 0}) {
  Image& bg = Rounded(parent, name, size, pos, color);
  bg.GetSceneObject().AddComponent<Shadow>().SetEffectDistance({0, -6});
  Button& b = bg.GetSceneObject().AddComponent<Button>();
  Text& t = Label(bg.GetSceneObject(), "Caption", caption, 50, kWhite, size, {0, 0}, TextAnchor::MiddleCenter, true);
  // Anchors at opposite corners with a zero size delta make the caption as large as the button. It
  // has to follow the button, because a layout group may resize it long after the size given here
  // was used.
  t.GetRectTransform().SetAnchors({0, 0}, {1, 1});
  t.GetRectTransform().SetSizeDelta({0, 0});
  // Moves the caption 4 units above the middle of the button.
  t.GetRectTransform().SetAnchoredPosition({0, 4});
  return b;
}

// A small picture made in code, for the raw image tiles.
std::shared_ptr<Sprite> Gradient(const std::string& name, Rgba a, Rgba b) {
  const int n = 32;
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The blend runs along the diagonal: 0 at pixel (0, 0), and (31 + 31) / 62 = 1 at the
      // opposite corner, so both end colours appear unmixed.
      Rgba c = glm::mix(a, b, (x + y) / float(2 * n - 2));
      // The cast drops the fraction, so 0.5 becomes 127. Channels have to stay within 0 to 1 to
      // fit in a byte.
      for (int k = 0; k < 4; ++k) px[(y * n + x) * 4 + k] = static_cast<uint8_t>(c[k] * 255);
    }
  return Sprite::FromPixels(name, n, n, std::move(px));
}

// Fills an existing canvas from top to bottom of the screen. Siblings made later lie over earlier
// ones, so backgrounds come before what stands on them. Where a widget is placed by anchors, it is
// first created at {} and Place then sets its real position.
void BuildSample(World& world, SceneObject& canvas) {
  canvas.AddComponent<CanvasScaler>();  // laid out for 1080 x 1920

  // HUD along the top: level, progress bar, coin counter.
  Text& level = Label(canvas, "Level", "Level 12", 64, kWhite, {400, 90}, {}, TextAnchor::MiddleLeft, true);
  // Anchor and pivot are both the top left corner, so the text box starts 48 units from the left
  // edge and 56 below the top.
  Place(level.GetRectTransform(), {0, 1}, {0, 1}, {48, -56});
  level.GetSceneObject().AddComponent<Shadow>().SetEffectDistance({0, -4});

  Image& coins = Rounded(canvas, "Coins", {300, 100}, {}, {0, 0, 0, 0.28f});
  Place(coins.GetRectTransform(), {1, 1}, {1, 1}, {-40, -50});
  // The coin covers x from -127 to -63 around the middle of the pill. The count's box is 190 wide
  // around x = 40 and starts at -55, which leaves 8 units between them.
  Image& coin = ColorBox(coins.GetSceneObject(), "Coin", {64, 64}, {-95, 0}, kGold);
  coin.SetSpriteName("Circle");
  Label(coins.GetSceneObject(), "Count", "1250", 54, kWhite, {190, 90}, {40, 2}, TextAnchor::MiddleCenter, true);

  Image& bar = Rounded(canvas, "Progress", {760, 40}, {}, {0, 0, 0, 0.22f}, 0.5f);
  Place(bar.GetRectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -190});
  Image& fill = Rounded(bar.GetSceneObject(), "Fill", {0, 0}, {}, kGreen, 0.5f);
  // The right anchor is the progress: the fill ends at 65% of the bar, 0.65 * 760 = 494 units. The
  // zero size delta below keeps its edges exactly on the anchors, so the size given at creation
  // does not matter.
  fill.GetRectTransform().SetAnchors({0, 0}, {0.65f, 1});
  fill.GetRectTransform().SetSizeDelta({0, 0});

  // The fever meter: a slider with a knob.
  Image& fever = Rounded(canvas, "Fever", {600, 28}, {}, {1, 1, 1, 0.6f}, 0.4f);
  Place(fever.GetRectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -270});
  Image& fever_fill = Rounded(fever.GetSceneObject(), "Fill", {0, 0}, {}, kOrange, 0.4f);
  Image& knob = ColorBox(fever.GetSceneObject(), "Knob", {56, 56}, {0, 0}, kWhite);
  knob.SetSpriteName("Circle");
  knob.GetSceneObject().AddComponent<Shadow>().SetEffectDistance({0, -3});
  Slider& slider = fever.GetSceneObject().AddComponent<Slider>();
  // The slider moves rects it is given and does not create them, so the fill and the knob have to
  // exist before this point. The value is set last, once both are known to the slider.
  slider.SetFillRect(&fever_fill.GetRectTransform());
  slider.SetHandleRect(&knob.GetRectTransform());
  fever_fill.GetRectTransform().SetSizeDelta({0, 0});
  slider.SetValue(0.4f);

  // A grade banner half-way through its pop.
  Text& banner = Label(canvas, "Banner", "Great!", 120, kGold, {800, 180}, {0, 540}, TextAnchor::MiddleCenter, true);
  Outline& outline = banner.GetSceneObject().AddComponent<Outline>();
  outline.SetEffectColor({0.55f, 0.25f, 0.05f, 1});
  outline.SetEffectDistance({4, 4});
  ClipPlayer& pop = banner.GetSceneObject().AddComponent<ClipPlayer>();
  AnimationClip clip;
  clip.Name = "Pop";
  // The empty path addresses the object that holds the player. The keys are pairs of time and
  // value: scale 0 at the start, 1.15 at 0.15 s, and back to 1 at 0.3 s.
  clip.Add("", "LocalScale", {{0.0f, 0.0f}, {0.15f, 1.15f}, {0.3f, 1.0f}}, ClipInterpolation::Smooth);
  pop.SetClip(clip);
  // Samples one fixed moment instead of playing the clip, so the picture does not depend on
  // elapsed time. At 0.2 s the banner is past its largest key and on its way back to normal size.
  pop.Sample(0.2f);

  // Sparkles around the banner.
  RectTransform& sparkle_rt = Widget(canvas, "Sparkles", {10, 10}, {0, 540});
  UiParticleEmitter& sparkles = sparkle_rt.GetSceneObject().AddComponent<UiParticleEmitter>();
  sparkles.SetShape(UiParticleShape::Circle, 240, 0);
  sparkles.SetStartSpeed({40, 140});
  sparkles.SetStartColor({1.0f, 0.95f, 0.6f, 1.0f});
  sparkles.SetStartSize(34);
  sparkles.SetStartLifetime(1.2f);
  sparkles.SetEndValues({1, 1, 1, 0.2f}, 0.4f);
  // The emitter is stopped before the burst, so the picture shows a chosen number of particles and
  // not a number that depends on running time.
  sparkles.Stop(true);
  sparkles.Emit(28);
  // Twenty steps of 1/60 s advance the burst by a third of a second. That is well within the 1.2 s
  // lifetime, so the particles have spread but are still there to be drawn.
  for (int i = 0; i < 20; ++i) sparkles.Simulate(1.0f / 60.0f);

  // The result card: soft shadow, rounded panel, title with a line break and a tab.
  RectTransform& card_rt = Widget(canvas, "Card", {900, 1020}, {0, -100});
  // The shadow is 80 units larger than the panel each way and shifted down by 16, so it shows 40
  // units at the sides, 24 above and 56 below. It is made before the panel and so lies beneath it.
  Image& card_shadow = ColorBox(card_rt.GetSceneObject(), "Shadow", {980, 1100}, {0, -16}, {0.05f, 0.1f, 0.3f, 0.25f});
  card_shadow.SetSpriteName("SoftShadow");
  card_shadow.SetType(ImageType::Sliced);
  // The shadow reaches past the panel, and a touch on that margin should not count as a touch on
  // the card.
  card_shadow.SetRaycastTarget(false);
  Rounded(card_rt.GetSceneObject(), "Panel", {900, 1020}, {0, 0}, {1, 1, 1, 0.97f}, 1.2f);
  Text& title = Label(card_rt.GetSceneObject(), "Title", "Level Passed\n\tCoins:\t+75", 56, kInk, {800, 160}, {0, 385},
                      TextAnchor::UpperCenter, true);
  title.SetLineSpacing(1.1f);

  // A timer ring (radial fill) and a sound toggle.
  Image& ring_bg = ColorBox(card_rt.GetSceneObject(), "TimerTrack", {150, 150}, {-300, 215}, kTrack);
  ring_bg.SetSpriteName("Ring");
  // The timer has the same picture and size as its track and lies right on top, so the track shows
  // through just where the fill is missing.
  Image& ring = ColorBox(ring_bg.GetSceneObject(), "Timer", {150, 150}, {0, 0}, kBlue);
  ring.SetSpriteName("Ring");
  // The fill method, origin and amount apply to images of the filled type. At 0.7 the ring covers
  // 252 of 360 degrees.
  ring.SetType(ImageType::Filled);
  ring.SetFillMethod(ImageFillMethod::Radial360);
  ring.SetFillOrigin(2);
  ring.SetFillAmount(0.7f);
  Label(ring_bg.GetSceneObject(), "Seconds", "7", 60, kInk, {150, 150}, {0, 2}, TextAnchor::MiddleCenter, true);

  Image& box = Rounded(card_rt.GetSceneObject(), "Sound", {100, 100}, {120, 215}, kTrack, 0.6f);
  Image& check = ColorBox(box.GetSceneObject(), "Check", {80, 80}, {0, 0}, kGreen);
  check.SetSpriteName("Checkmark");
  Toggle& toggle = box.GetSceneObject().AddComponent<Toggle>();
  // The toggle shows its state through this image, which is a separate child so that the box stays
  // visible when the mark is hidden.
  toggle.SetCheckmark(&check);
  // The label is 200 wide around x = 270, so it starts at 170, exactly where the 100-unit box
  // around x = 120 ends.
  Label(card_rt.GetSceneObject(), "SoundLabel", "Sound", 48, kInk, {200, 100}, {270, 215}, TextAnchor::MiddleLeft);

  // Item tiles in a grid: raw images of textures made in code.
  RectTransform& grid_rt = Widget(card_rt.GetSceneObject(), "Items", {780, 250}, {0, 0});
  GridLayoutGroup& grid = grid_rt.GetSceneObject().AddComponent<GridLayoutGroup>();
  grid.SetConstraint(GridConstraint::FixedColumnCount);
  // Six columns fill the width exactly: 6 * 115 + 5 * 18 = 780. Twelve tiles make two rows, 2 *
  // 115 + 18 = 248 of the 250 units of height. A larger cell or gap needs a larger box.
  grid.SetConstraintCount(6);
  grid.SetCellSize({115, 115});
  grid.SetSpacing({18, 18});
  grid.SetChildAlignment(TextAnchor::MiddleCenter);
  // Each pair holds the start and end colour of one tile's gradient.
  const Rgba tints[6][2] = {{{1, .5f, .5f, 1}, {1, .8f, .3f, 1}}, {{.4f, .8f, 1, 1}, {.3f, .4f, 1, 1}},
                            {{.5f, 1, .6f, 1}, {.1f, .7f, .5f, 1}}, {{1, .7f, .9f, 1}, {.7f, .3f, 1, 1}},
                            {{1, 1, .6f, 1}, {1, .6f, .2f, 1}},     {{.8f, .9f, 1, 1}, {.5f, .6f, .8f, 1}}};
  for (int i = 0; i < 12; ++i) {
    // The size is a placeholder, since the grid gives its children the cell size.
    RectTransform& tile = Widget(grid_rt.GetSceneObject(), "Tile" + std::to_string(i), {10, 10});
    RawImage& raw = tile.GetSceneObject().AddComponent<RawImage>();
    // The index modulo 6 makes the second row repeat the pictures of the first: tile 7 looks like
    // tile 1. The second row is then drawn at 45% opacity, which shows the tint of a raw image.
    raw.SetTexture(Gradient("tile" + std::to_string(i % 6), tints[i % 6][0], tints[i % 6][1]));
    if (i >= 6) raw.SetColor({1, 1, 1, 0.45f});
  }

  // A scroll list of rows, clipped by its mask, sized by a fitter.
  RectTransform& list = Widget(card_rt.GetSceneObject(), "List", {780, 200}, {0, -245});
  list.GetSceneObject().AddComponent<Image>().SetColor({0.93f, 0.95f, 1.0f, 1.0f});
  list.GetSceneObject().AddComponent<RectMask>();
  RectTransform& content = Widget(list.GetSceneObject(), "Content", {0, 0});
  // The content is as wide as the list and hangs from its top edge. With the pivot at the top too,
  // it grows downwards when the fitter sets its height, and the first row stays in place.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  // Lifts the content by 40 units, as if the list had been scrolled a little, so the mask has a
  // row to cut. The rows and gaps take 4 * 72 + 3 * 10 = 318 units and the list shows 200, so
  // there is enough to scroll.
  content.SetAnchoredPosition({0, 40});
  VerticalLayoutGroup& rows = content.GetSceneObject().AddComponent<VerticalLayoutGroup>();
  rows.SetPadding({16, 16, 12, 12});
  rows.SetSpacing(10);
  // Spare height is not shared out among the rows, so they keep the preferred height given below.
  rows.SetChildForceExpandHeight(false);
  content.GetSceneObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
  const char* names[] = {"1st\tAnna\t2400", "2nd\tYou\t1250", "3rd\tLeo\t990", "4th\tMia\t720"};
  for (int i = 0; i < 4; ++i) {
    Rgba tint = i == 1 ? Rgba(1, .93f, .7f, 1) : kWhite;  // the player's own row
    Image& row = Rounded(content.GetSceneObject(), "Row", {10, 10}, {0, 0}, tint, 0.5f);
    // The group reads this height to place the row, and the fitter gets the content's total height
    // from the group. The {10, 10} given at creation plays no part.
    row.GetSceneObject().AddComponent<LayoutElement>().SetPreferredHeight(72);
    Text& t = Label(row.GetSceneObject(), "Text", names[i], 40, kInk, {10, 10}, {}, TextAnchor::MiddleLeft);
    t.GetRectTransform().SetAnchors({0, 0}, {1, 1});
    // Stretched to the row but 40 units narrower, which leaves 20 free at each end.
    t.GetRectTransform().SetSizeDelta({-40, 0});
    // Stops eight spaces apart leave room for the names, so that place, name and score line up
    // from row to row.
    t.SetTabSize(8);
  }
  ScrollRect& scroll = list.GetSceneObject().AddComponent<ScrollRect>();
  scroll.SetContent(&content);

  // A row of buttons laid out by a horizontal group.
  RectTransform& buttons = Widget(card_rt.GetSceneObject(), "Buttons", {820, 130}, {0, -420});
  // The group sizes and places the three buttons, so their own {10, 10} is a placeholder.
  HorizontalLayoutGroup& row = buttons.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
  row.SetSpacing(24);
  row.SetChildAlignment(TextAnchor::MiddleCenter);
  PillButton(buttons.GetSceneObject(), "Retry", "Retry", kOrange, {10, 10});
  PillButton(buttons.GetSceneObject(), "Next", "Next", kGreen, {10, 10});
  PillButton(buttons.GetSceneObject(), "Shop", "Shop", kBlue, {10, 10}).SetInteractable(false);

  // A hint faded by a canvas group, and the joystick.
  Image& hint = Rounded(canvas, "Hint", {560, 110}, {}, {0.1f, 0.15f, 0.3f, 1}, 0.8f);
  // The hint is centred 150 units right of the middle and covers x from 410 to 970, clear of the
  // joystick, which ends at 300.
  Place(hint.GetRectTransform(), {0.5f, 0}, {0.5f, 0}, {150, 150});
  // The group's alpha applies to the children as well, so the caption fades together with its
  // opaque background.
  hint.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.65f);
  Label(hint.GetSceneObject(), "Text", "Drag back to aim", 46, kWhite, {560, 110});

  Image& pad = ColorBox(canvas, "Joystick", {240, 240}, {}, {1, 1, 1, 0.55f});
  pad.SetSpriteName("Ring");
  // The pivot is the middle of the pad, so the pad is centred 180 units right of and 200 above the
  // bottom left corner.
  Place(pad.GetRectTransform(), {0, 0}, {0.5f, 0.5f}, {180, 200});
  Image& handle = ColorBox(pad.GetSceneObject(), "Handle", {110, 110}, {0, 0}, {1, 1, 1, 0.9f});
  handle.SetSpriteName("Circle");
  // Drags that start on the handle have to reach the pad beneath, which holds the joystick.
  handle.SetRaycastTarget(false);
  Joystick& stick = pad.GetSceneObject().AddComponent<Joystick>();
  stick.SetBackground(&pad.GetRectTransform());
  stick.SetHandle(&handle.GetRectTransform());
  // No finger touches the stick in this test, so the handle is moved by hand to show it tilted.
  // The offset is about 46 units long, within the 65 that keep the handle inside the pad: (240 -
  // 110) / 2.
  handle.GetRectTransform().SetAnchoredPosition({35, 30});
  (void)world;
}

// Builds the overlay once, draws it into an offscreen buffer, saves the picture and then checks a
// few pixels and the size of the draw list. The picture is written before the pixel checks, so it
// can be looked at when one of them fails.
TEST(SampleOverlay, EveryWidgetKindDrawnAtPhoneSize) {
  RegisterUiTypes();
  // Input is shared by the whole test program, so state left by an earlier test is cleared first.
  // The screen size equals both the buffer and the layout size, which makes one layout unit one
  // pixel.
  Input::Reset();
  Input::SetScreen({1080, 1920});
  OffscreenGl gl(1080, 1920);
  // A machine without offscreen GL skips the test instead of failing it.
  if (!gl.Ok()) GTEST_SKIP() << "no offscreen GL here: " << gl.Error();
  World world(std::make_unique<FixedClock>(1.0 / 60.0));
  UiSystem ui;
  world.AddSystem(ui);
  SceneObject& canvas_object = world.CreateObject("Canvas");
  canvas_object.AddComponent<Canvas>();
  BuildSample(world, canvas_object);

  gl.Clear(0.56f, 0.80f, 0.96f);  // where the 3D scene would be
  // Stops here if nothing could be drawn, as the checks below would then read an empty buffer.
  ASSERT_TRUE(ui.DrawNow(world));
  std::vector<uint8_t> px = gl.Read();

  const char* out = std::getenv("DP_UI_SAMPLE_PNG");
  std::string path = out ? out : ::testing::TempDir() + "ui-toolkit-sample.png";
  // The buffer holds the bottom row first. The write starts at the last row, 1919 * 4320 bytes in,
  // and the negative stride steps back one row at a time.
  const int stride = gl.Width() * 4;
  // Image files run top row first: write the rows backwards.
  ASSERT_TRUE(
      stbi_write_png(path.c_str(), gl.Width(), gl.Height(), 4, px.data() + (gl.Height() - 1) * stride, -stride));

  // A few spots: the green "Next" button, the white card, the sky left alone in a corner.
  auto next = world.Find("Canvas/Card/Buttons/Next")->GetComponent<RectTransform>()->ScreenRect();
  // Twenty pixels in from the left at half height is inside the button's body, away from the
  // rounded corners and the centred caption.
  glm::u8vec4 green = gl.Pixel(px, static_cast<int>(next.x + 20), static_cast<int>(next.y + next.height / 2));
  EXPECT_NEAR(green.g, 199, 3);
  EXPECT_NEAR(green.r, 77, 3);
  // This spot is at the left edge, halfway up. The card's shadow begins at x = 540 - 490 = 50, so
  // the clear colour must remain: 0.96 * 255 is about 245.
  glm::u8vec4 sky = gl.Pixel(px, 5, 960);
  EXPECT_NEAR(sky.b, 245, 2);
  // Drawn in few batches: pictures, glyphs and plain colours, not one call per quad.
  const DrawList& list = ui.BuildDrawList(world);
  EXPECT_LT(list.Batches().size(), 60u);
  int widgets = 0;
  world.ForEachObject([&](SceneObject& o) { widgets += o.GetComponent<RectTransform>() ? 1 : 0; });
  std::printf("sample overlay: %d widgets, %zu batches, %zu triangles\n", widgets, list.Batches().size(),
              list.Indices().size() / 3);
  // A quad is two triangles, or six indices, so this asks for more than 300 quads. It keeps the
  // batch limit above from passing on a nearly empty overlay.
  EXPECT_GT(list.Indices().size() / 6, 300u);
  // The world was given a reference to the UI system, which is destroyed before the world because
  // it was declared later. It has to be taken out first.
  world.RemoveSystem(ui);
}

}  // namespace
}  // namespace uitest
