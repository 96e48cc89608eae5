// Layout groups and the content-size fitter: how children are sized and placed.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

// Tests build a tree under the canvas, call Layout() and compare screen rectangles. Nothing is
// resized or placed before that call, so each change to a group needs another one.
class LayoutGroupTest : public UiWorld {
 protected:
  // A row (or column) container of `size`, its lower-left corner at the canvas's lower-left.
  RectTransform& Container(glm::vec2 size) {
    // Widget() centres anchors and pivot; moving all of them to the lower left makes the expected
    // rectangles plain distances from the screen's corner.
    RectTransform& rt = Widget(*canvas_object, "Container", size);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return rt;
  }
  // Creation order is sibling order, which is the order groups place children in. The pointers do
  // not own the widgets; the world does.
  std::vector<RectTransform*> Children(RectTransform& parent, int n, glm::vec2 size = {10, 10}) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) out.push_back(&Widget(parent.GetSceneObject(), "Child" + std::to_string(i), size));
    return out;
  }
  // Sets the three sizes on one axis only and leaves the other at its defaults. The element is
  // returned so that a caller can chain further settings.
  LayoutElement& Element(RectTransform& rt, float min, float preferred, float flexible, Axis axis = Axis::Horizontal) {
    LayoutElement& e = rt.GetSceneObject().AddComponent<LayoutElement>();
    if (axis == Axis::Horizontal) {
      e.SetMinWidth(min);
      e.SetPreferredWidth(preferred);
      e.SetFlexibleWidth(flexible);
    } else {
      e.SetMinHeight(min);
      e.SetPreferredHeight(preferred);
      e.SetFlexibleHeight(flexible);
    }
    return e;
  }
  // Runs the layout alone, without stepping the world's clock.
  void Layout() { ui->UpdateLayout(*world); }
};

// The tolerance of 0.01 absorbs rounding in widths such as 620 / 3.
void ExpectRect(RectTransform& rt, Rect e, const char* what) {
  Rect r = rt.ScreenRect();
  EXPECT_NEAR(r.x, e.x, 1e-2f) << what;
  EXPECT_NEAR(r.y, e.y, 1e-2f) << what;
  EXPECT_NEAR(r.width, e.width, 1e-2f) << what;
  EXPECT_NEAR(r.height, e.height, 1e-2f) << what;
}

TEST_F(LayoutGroupTest, ARowThatControlsAndExpandsItsChildrenFillsItEvenly) {
  // The tab row of a tabbed list: spacing 10, centred, controlling and expanding both ways.
  RectTransform& row = Container({640, 100});
  auto& group = row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
  group.SetSpacing(10);
  group.SetChildAlignment(TextAnchor::MiddleCenter);
  auto kids = Children(row, 3);
  Layout();
  // Three tabs have two gaps, so 640 - 20 leaves 620, or about 206.67 each, starting at 0, 216.67
  // and 433.33.
  const float w = (640.0f - 20.0f) / 3.0f;
  for (int i = 0; i < 3; ++i) ExpectRect(*kids[i], {i * (w + 10), 0, w, 100}, "tab");
}

TEST_F(LayoutGroupTest, RowsAlongTheAxisShareSpaceByMinPreferredAndFlexibleSizes) {
  struct Case {
    const char* name;
    float row_width;
    std::vector<glm::vec3> children;  // min, preferred, flexible
    bool expand;
    std::vector<float> widths;
  };
  // In the second case 150 lies halfway between the summed minimums (100) and preferred sizes
  // (200), so each child gets 50 + 0.5 * 50 = 75. In the third the children keep 50 each and run
  // past the 60 wide row. In the last the surplus of 150 is split evenly, 75 each, although
  // neither child is flexible.
  const Case cases[] = {
      {"room for preferred, rest shared by flexible", 400, {{0, 0, 1}, {0, 0, 3}}, false, {100, 300}},
      {"between min and preferred", 150, {{50, 100, 0}, {50, 100, 0}}, false, {75, 75}},
      {"less than min: min", 60, {{50, 100, 0}, {50, 100, 0}}, false, {50, 50}},
      {"preferred, then the surplus evenly when expanding", 300, {{0, 100, 0}, {0, 50, 0}}, true, {175, 125}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& row = Container({c.row_width, 50});
    auto& group = row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(c.expand);
    // The left edge expected for the next child; with no spacing or padding set, it is simply the
    // sum of the widths before it.
    float x = 0;
    for (size_t i = 0; i < c.children.size(); ++i) {
      Element(Widget(row.GetSceneObject(), "Kid", {1, 1}), c.children[i].x, c.children[i].y, c.children[i].z);
    }
    Layout();
    for (size_t i = 0; i < c.children.size(); ++i) {
      // Every child has the same name, so they are fetched by index, which matches the order of
      // the case's lists.
      RectTransform& kid = *row.GetSceneObject().Child(i).GetComponent<RectTransform>();
      ExpectRect(kid, {x, 0, c.widths[i], 50}, c.name);
      x += c.widths[i];
    }
    // Each case builds its own container in the same place, so the old one is removed first. `row`
    // and `group` must not be used after this.
    world->DestroyImmediate(row.GetSceneObject());
  }
}

TEST_F(LayoutGroupTest, ChildrenOfTheirOwnSizeAreAlignedInTheRow) {
  RectTransform& row = Container({400, 100});
  auto& group = row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
  // With control and expansion off on both axes the group only positions its children, which keep
  // the sizes given to Widget().
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  group.SetSpacing(10);
  group.SetChildAlignment(TextAnchor::MiddleCenter);
  RectTransform& a = Widget(row.GetSceneObject(), "A", {100, 40});
  RectTransform& b = Widget(row.GetSceneObject(), "B", {50, 20});
  Layout();
  // 160 wide in all, so 120 of slack on the left; each centred vertically.
  ExpectRect(a, {120, 30, 100, 40}, "a");
  // x is 120 of slack, 100 for the first child and 10 of spacing; y is (100 - 20) / 2.
  ExpectRect(b, {230, 40, 50, 20}, "b");

  group.SetChildAlignment(TextAnchor::LowerRight);
  group.SetReverseArrangement(true);
  Layout();
  // The 160 wide block now ends at 400 and so begins at 240. Reversal puts the second child there,
  // and the first follows at 240 + 50 + 10 = 300.
  ExpectRect(b, {240, 0, 50, 20}, "b first from the right");
  ExpectRect(a, {300, 0, 100, 40}, "a last");
}

TEST_F(LayoutGroupTest, AColumnReadsPaddingSpacingAndSkipsWhatIsNotLaidOut) {
  RectTransform& column = Container({300, 500});
  auto& group = column.GetSceneObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the checks show: x starts at 5, the width loses 5
  // and 15, and the first child begins 20 below the top.
  group.SetPadding({5, 15, 20, 10});
  group.SetSpacing(5);
  // Without this the unused height of the 500 tall column would be shared out, and the children
  // would not keep their preferred 50 and 70.
  group.SetChildForceExpandHeight(false);
  auto kids = Children(column, 4);
  Element(*kids[0], 0, 50, 0, Axis::Vertical);
  Element(*kids[1], 0, 70, 0, Axis::Vertical);
  kids[2]->GetSceneObject().SetActive(false);
  Element(*kids[3], 0, 30, 0, Axis::Vertical).SetIgnoreLayout(true);
  kids[3]->SetAnchoredPosition({1, 2});
  Layout();
  // From the top: padding 20, then 50, 5 of spacing, 70. Width: 300 less 5 and 15.
  ExpectRect(*kids[0], {5, 500 - 20 - 50, 280, 50}, "first");
  ExpectRect(*kids[1], {5, 500 - 75 - 70, 280, 70}, "second");
  EXPECT_EQ(kids[3]->AnchoredPosition(), glm::vec2(1, 2)) << "ignored by the layout";
  // The inactive and the ignored child add neither size nor spacing, so there is one gap, not
  // three, and the total is 155.
  EXPECT_FLOAT_EQ(group.TotalSizes(Axis::Vertical).preferred, 20 + 50 + 5 + 70 + 10);
}

TEST_F(LayoutGroupTest, GridWithAFixedColumnCount) {
  RectTransform& grid_rt = Container({300, 400});
  auto& grid = grid_rt.GetSceneObject().AddComponent<GridLayoutGroup>();
  grid.SetConstraint(GridConstraint::FixedColumnCount);
  grid.SetConstraintCount(3);
  grid.SetCellSize({100, 100});
  // Seven children in three columns need three rows, the last holding only one, so the preferred
  // height is 3 * 100.
  auto kids = Children(grid_rt, 7);
  Layout();
  ExpectRect(*kids[0], {0, 300, 100, 100}, "first cell");
  ExpectRect(*kids[2], {200, 300, 100, 100}, "end of the first row");
  ExpectRect(*kids[3], {0, 200, 100, 100}, "second row");
  ExpectRect(*kids[6], {0, 100, 100, 100}, "third row");
  EXPECT_FLOAT_EQ(grid.TotalSizes(Axis::Vertical).preferred, 300);

  grid.SetStartCorner(GridCorner::LowerRight);
  grid.SetSpacing({10, 10});
  grid.SetCellSize({50, 50});
  Layout();
  // The 170 x 170 block stays in the upper left (the alignment); its cells are filled from its
  // lower right corner.
  ExpectRect(*kids[0], {120, 230, 50, 50}, "from the lower right");
  // Cells fill from right to left, so the fourth child is back in the right column, one cell and
  // one gap higher: 230 + 50 + 10.
  ExpectRect(*kids[3], {120, 290, 50, 50}, "next row up");
}

TEST_F(LayoutGroupTest, ContentSizeFitterSizesAListToItsRowsAndATextToItsString) {
  RectTransform& content = Container({400, 10});
  content.SetPivot({0, 1});
  // The position is that of the pivot, now the top left corner, so the top edge stays at 1000
  // however tall the list becomes.
  content.SetAnchoredPosition({0, 1000});
  auto& column = content.GetSceneObject().AddComponent<VerticalLayoutGroup>();
  column.SetSpacing(10);
  column.SetPadding({0, 0, 5, 5});
  column.SetChildForceExpandHeight(false);
  auto& fitter = content.GetSceneObject().AddComponent<ContentSizeFitter>();
  fitter.SetVerticalFit(FitMode::PreferredSize);
  for (RectTransform* k : Children(content, 3)) Element(*k, 0, 40, 0, Axis::Vertical);
  Layout();
  EXPECT_FLOAT_EQ(content.Height(), 5 + 40 * 3 + 10 * 2 + 5);
  EXPECT_FLOAT_EQ(content.Width(), 400) << "width left alone";
  ExpectRect(content, {0, 1000 - 150, 400, 150}, "grown downwards from its top pivot");

  // A child added at run time is laid out in the next layout.
  Element(Widget(content.GetSceneObject(), "Late", {1, 1}), 0, 40, 0, Axis::Vertical);
  // Four rows make 160, with three gaps of 10 and 10 of padding: 200.
  Layout();
  EXPECT_FLOAT_EQ(content.Height(), 200);

  RectTransform& label_rt = Widget(*canvas_object, "Label", {10, 10});
  Text& label = label_rt.GetSceneObject().AddComponent<Text>();
  label.SetText("Level 12");
  // Overflow keeps the string on one line, so the preferred width is the unwrapped width rather
  // than one limited by the 10 unit box.
  label.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  auto& label_fit = label_rt.GetSceneObject().AddComponent<ContentSizeFitter>();
  label_fit.SetHorizontalFit(FitMode::PreferredSize);
  label_fit.SetVerticalFit(FitMode::PreferredSize);
  Layout();
  // label.Layout() is the text's own line layout, not the fixture's Layout() called above.
  EXPECT_NEAR(label_rt.Width(), label.Layout().UnwrappedWidth(), 1e-3f);
  EXPECT_GT(label_rt.Width(), 100.0f);
  EXPECT_NEAR(label_rt.Height(), label.Layout().Height(), 1e-3f);
}

TEST_F(LayoutGroupTest, AWrappedTextInAColumnTakesTheHeightOfItsLinesAtTheWidthItWasGiven) {
  RectTransform& column = Container({300, 800});
  auto& group = column.GetSceneObject().AddComponent<VerticalLayoutGroup>();
  // Keeps the paragraph at its preferred height; expanded, it would take the whole 800 and say
  // nothing about its lines.
  group.SetChildForceExpandHeight(false);
  RectTransform& para_rt = Widget(column.GetSceneObject(), "Paragraph", {10, 10});
  Text& para = para_rt.GetSceneObject().AddComponent<Text>();
  para.SetFontSize(40);
  para.SetText("one two three four five six seven eight nine ten");
  Layout();
  EXPECT_FLOAT_EQ(para_rt.Width(), 300);
  // More than two lines proves that the text wrapped at the 300 it was given, not at its original
  // 10 or not at all. The height depends on that, so the width has to be settled first.
  ASSERT_GT(para.Layout().Lines().size(), 2u);
  EXPECT_NEAR(para_rt.Height(), para.Layout().Height(), 1e-3f);
}

}  // namespace
}  // namespace uitest
