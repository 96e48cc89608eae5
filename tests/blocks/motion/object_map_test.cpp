// Spline and grid object maps: filing objects by where they stand, scanning ahead, and the faults
// of the bucket at the very end, of additions without a set, of objects that moved and of grids
// whose cells have no size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../BlocksTest.h"
#include "motion/CGenericGridMap.h"
#include "motion/CGenericObjectMap.h"
#include "motion/CSplineObjectMap.h"
#include "platform/core/Log.h"
#include "platform/path/Spline.h"
#include "platform/physics/BoxCollider.h"

namespace {

using platform::SceneObject;

// A straight 100 m path along z cut into 10 buckets of 10 m.
class SplineMap : public WorldTest {
 protected:
  SplineMap() {
    SceneObject& o = world.CreateObject("Road");
    path = &o.AddComponent<platform::Spline>();
    path->SetPoints({{0, 0, 0}, {0, 0, 100}}, false);
    map = &o.AddComponent<CSplineObjectMap>();
    map->Filters = {1, 2};
    map->FiltersTag = {"Coin", "Bomb"};
    map->Spline = path;
    map->ForwardDivisionCount = 10;
    map->Init();
  }
  SceneObject& Thing(float z, const char* tag = "Untagged") {
    SceneObject& o = world.CreateObject(std::string("At") + std::to_string(static_cast<int>(z)));
    o.SetTag(tag);
    o.GetTransform().SetPosition({0.5f, 0, z});
    return o;
  }
  // The names the scan returned under `key`, in order.
  static std::vector<std::string> Names(const std::map<int, SplineObjectList>& found, int key) {
    std::vector<std::string> out;
    if (auto it = found.find(key); it != found.end())
      for (const auto& o : it->second) out.push_back(o->Object->GetName());
    return out;
  }
  platform::Spline* path = nullptr;
  CSplineObjectMap* map = nullptr;
};

TEST_F(SplineMap, BucketsByTfAndTheVeryEndBelongsToTheLastBucket) {
  ASSERT_EQ(map->Entries.size(), 10u);
  EXPECT_FLOAT_EQ(map->ForwardDivisionStepSizeInTf, 0.1f);
  EXPECT_EQ(map->Entries[7].Ind.Forward, 7);
  EXPECT_EQ(map->TfToInd(0.0f).Forward, 0);
  EXPECT_EQ(map->TfToInd(0.55f).Forward, 5);
  EXPECT_EQ(map->TfToInd(1.0f).Forward, 9);  // not 10, one past the buckets
  EXPECT_EQ(map->PositionToInd({3, 0, 100}).value().Forward, 9);
  EXPECT_EQ(map->PositionToInd({3, 0, 250}).value().Forward, 9);
  EXPECT_EQ(map->PositionToInd({-1, 0, 42}).value().Forward, 4);
  EXPECT_NEAR(map->DeltaDistanceToDeltaTf(0.2f, 15.0f), 0.15f, 1e-4f);
  EXPECT_NEAR(map->DeltaTfToDeltaDistance(0.2f, 0.15f), 15.0f, 1e-3f);
  // Without a ready spline there is no bucket, so nothing is filed.
  map->Spline = &world.CreateObject("Unbuilt").AddComponent<platform::Spline>();
  EXPECT_FALSE(map->PositionToInd({0, 0, 5}).has_value());
  EXPECT_FALSE(map->AddEntry(1, Thing(5)));
}

TEST_F(SplineMap, ScansForwardAcrossTheEndInBucketOrder) {
  for (float z : {95.0f, 5.0f, 15.0f, 45.0f, 85.0f}) ASSERT_TRUE(map->AddEntry(1, Thing(z)));
  ASSERT_TRUE(map->AddEntry(2, Thing(96)));
  // From 80 m, 30 m on: buckets 8, 9, then 0, 1 across the end.
  const auto found = map->ScanForward(0.8f, 30.0f, {1, 2});
  EXPECT_EQ(Names(found, 1), (std::vector<std::string>{"At85", "At95", "At5", "At15"}));
  EXPECT_EQ(Names(found, 2), (std::vector<std::string>{"At96"}));
  // A kind not asked for is not returned; a plain scan stays within its buckets.
  const auto coins = map->ScanForward(0.1f, 10.0f, {1});
  EXPECT_EQ(Names(coins, 1), (std::vector<std::string>{"At15"}));
  EXPECT_EQ(coins.count(2), 0u);
  // A scan that ends exactly at the end of the path reaches the last bucket, not past it.
  EXPECT_EQ(Names(map->ScanForward(0.9f, 10.0f, {1}), 1), (std::vector<std::string>{"At95"}));
}

TEST_F(SplineMap, TagsChooseTheKindAndObjectsFiledTwiceHaveTwoMarks) {
  EXPECT_EQ(map->TagToKey("Bomb"), 2);
  EXPECT_EQ(map->TagToKey("Wall"), -1);
  SceneObject& wall = Thing(20);
  EXPECT_FALSE(map->AddEntry(std::string("Wall"), wall));
  EXPECT_EQ(wall.GetComponent<CSplineObject>(), nullptr);
  SceneObject& bomb = Thing(22);
  ASSERT_TRUE(map->AddEntry(std::string("Bomb"), bomb));
  ASSERT_TRUE(map->AddEntry(std::string("Bomb"), bomb));
  std::vector<CSplineObject*> marks;
  bomb.GetComponents(marks);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(map->Entries[2].Objects.size(), 2u);
  EXPECT_TRUE(map->Contains(bomb));
  EXPECT_EQ(marks[0]->Key, 2);
  EXPECT_EQ(marks[0]->Object.Get(), &bomb);
  EXPECT_EQ(map->FilterTagDict.at("Coin"), 1);
}

TEST_F(SplineMap, AnObjectThatMovedIsRemovedFromTheBucketItWasFiledIn) {
  SceneObject& coin = Thing(12);
  ASSERT_TRUE(map->AddEntry(1, coin));
  CSplineObject* mark = coin.GetComponent<CSplineObject>();
  coin.GetTransform().SetPosition({0, 0, 57});  // now over bucket 5; filed in 1
  EXPECT_TRUE(map->IsExist(mark));
  ASSERT_TRUE(map->RemoveEntry(coin));
  EXPECT_FALSE(map->IsExist(mark));
  EXPECT_TRUE(map->Entries[1].Objects.empty());
  EXPECT_FALSE(map->Contains(mark));
  EXPECT_FALSE(map->RemoveEntry(mark));  // once only
  Frames(1);  // the mark goes at the end of the frame
  EXPECT_EQ(coin.GetComponent<CSplineObject>(), nullptr);
}

TEST_F(SplineMap, LoadsActiveTaggedObjectsAndDropsOnesThatAreGone) {
  Thing(33, "Coin");
  Thing(34, "Coin").SetActive(false);
  SceneObject& bomb = Thing(36, "Bomb");
  map->LoadObjects();
  EXPECT_EQ(Names(map->ScanForward(0.3f, 5.0f, {1, 2}), 1), (std::vector<std::string>{"At33"}));
  world.DestroyImmediate(bomb);
  platform::ScopedLogCapture log;
  const auto found = map->ScanForward(0.3f, 5.0f, {1, 2});
  EXPECT_EQ(Names(found, 1), (std::vector<std::string>{"At33"}));
  EXPECT_EQ(found.count(2), 0u);
  EXPECT_TRUE(log.Sink().Contains("Fİlter error the indexed object is gone"));
  EXPECT_EQ(map->Entries[3].Objects.size(), 1u);
}

TEST_F(SplineMap, ADivisionCountBelowOneIsTakenAsOne) {
  platform::ScopedLogCapture log;
  map->ForwardDivisionCount = 0;
  map->Init();
  EXPECT_EQ(map->Entries.size(), 1u);
  EXPECT_EQ(map->TfToInd(1.0f).Forward, 0);
  EXPECT_TRUE(log.Sink().Contains("CSplineObjectMap on 'Road': ForwardDivisionCount 0 is not valid; using 1"));
}

// A 10 m x 20 m grid from (-5, 0, 0): 4 rows of 5 m along z, 5 columns of 2 m along x.
class GridMap : public WorldTest {
 protected:
  GridMap() {
    SceneObject& o = world.CreateObject("Ground");
    grid = &o.AddComponent<CGenericGridMap>();
    grid->LeftCorner = {-5, 0, 0};
    grid->WidthMeter = 10;
    grid->HeightMeter = 20;
    grid->RowCount = 4;
    grid->ColCount = 5;
    grid->Init();
    objects = &o.AddComponent<CGenericObjectMap>();
  }
  platform::Object* Item(const char* name) { return &world.CreateObject(name); }
  CGenericGridMap* grid = nullptr;
  CGenericObjectMap* objects = nullptr;
};

TEST_F(GridMap, CellsDivideEachExtentByItsOwnCount) {
  EXPECT_FLOAT_EQ(grid->GetRowStepSizeMeter(), 5.0f);
  EXPECT_FLOAT_EQ(grid->GetColStepSizeMeter(), 2.0f);
  EXPECT_EQ(objects->Entries.size(), 20u);
  struct Case {
    Vec3 pos;
    bool inside;
    int row, col;
  } cases[] = {
      {{-5, 0, 0}, true, 0, 0},     {{4.9f, 0, 19.9f}, true, 3, 4}, {{0.5f, 3, 7}, true, 1, 2},
      {{-5.1f, 0, 3}, false, 0, 0},  // left of the corner
      {{0, 0, -0.1f}, false, 0, 0},  // behind it
      {{0, 0, 20}, false, 0, 0},     // past the last row
      {{5, 0, 1}, false, 0, 0},      // past the last column
  };
  for (const Case& c : cases) {
    CGenericMapIndex index{7, 7};
    EXPECT_EQ(grid->PosToIndex(c.pos, index), c.inside) << c.pos.x << "," << c.pos.z;
    EXPECT_EQ(index, (CGenericMapIndex{c.row, c.col})) << c.pos.x << "," << c.pos.z;  // always fresh
  }
  EXPECT_EQ(grid->IndexToPos({2, 3}), Vec3(1, 0, 10));
}

TEST_F(GridMap, AddsWithoutAPreparedSetRemovesAndScansAhead) {
  platform::Object* a = Item("a");
  platform::Object* b = Item("b");
  platform::Object* c = Item("c");
  EXPECT_TRUE(objects->AddObject(1, a, {-4, 0, 1}));   // row 0
  EXPECT_TRUE(objects->AddObject(1, a, {-4, 0, 1}));   // once only
  EXPECT_TRUE(objects->AddObject(1, b, {4, 0, 11}));   // row 2, last column
  EXPECT_TRUE(objects->AddObject(2, c, {0, 0, 11}));   // another kind
  EXPECT_FALSE(objects->AddObject(1, c, {0, 0, 30}));  // off the grid
  ASSERT_NE(objects->Cell({0, 0})->GetObjects(1), nullptr);
  EXPECT_EQ(objects->Cell({0, 0})->GetObjects(1)->size(), 1u);
  EXPECT_EQ(objects->Cell({0, 0})->GetObjects(2), nullptr);
  // From row 0 to the row 12 m further: rows 0..2, every column.
  auto found = objects->ScanObject(1, {0, 0, 2}, 12.0f);
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->size(), 2u);
  EXPECT_EQ((*found)[0].Get(), a);
  EXPECT_EQ((*found)[1].Get(), b);
  EXPECT_EQ(objects->ScanObject(1, {0, 0, 6}, 1.0f)->size(), 0u);  // row 1 only
  EXPECT_FALSE(objects->ScanObject(1, {0, 0, 2}, 40.0f).has_value());  // the end is off the grid
  EXPECT_FALSE(objects->ScanObject(1, {9, 0, 2}, 1.0f).has_value());
  EXPECT_TRUE(objects->RemoveObject(1, b, {4, 0, 11}));
  EXPECT_FALSE(objects->RemoveObject(1, b, {4, 0, 11}));
  EXPECT_FALSE(objects->RemoveObject(1, a, {0, 0, 30}));
  GenericObjectList buffer;
  EXPECT_TRUE(objects->ScanObject(1, {0, 0, 0}, 19.0f, buffer));
  EXPECT_EQ(buffer.size(), 1u);
}

TEST_F(GridMap, CellsOfNoSizeHoldNothing) {
  grid->HeightMeter = 0;  // every row step is 0
  grid->Init();
  CGenericMapIndex index;
  EXPECT_FALSE(grid->PosToIndex({0, 0, 0}, index));
  EXPECT_FALSE(objects->AddObject(1, Item("x"), {0, 0, 0}));
  grid->HeightMeter = 20;
  grid->RowCount = 0;  // no rows
  grid->Init();
  EXPECT_FALSE(grid->PosToIndex({0, 0, 0}, index));
}

TEST_F(GridMap, TheRectangleCanComeFromTheCollidersBounds) {
  SceneObject& field = world.CreateObject("Field");
  field.GetTransform().SetPosition({2, 0, 10});
  platform::BoxCollider& box = field.AddComponent<platform::BoxCollider>();
  box.SetSize({8, 1, 12});
  CGenericGridMap& g = field.AddComponent<CGenericGridMap>();
  g.ForceInitParametersFromAttachedColliderBound = true;
  g.RowCount = 6;
  g.ColCount = 4;
  g.Init();
  EXPECT_NEAR(glm::length(g.LeftCorner - Vec3(-2, -0.5f, 4)), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(g.WidthMeter, 8.0f);
  EXPECT_FLOAT_EQ(g.HeightMeter, 12.0f);
  CGenericMapIndex index;
  ASSERT_TRUE(g.PosToIndex({5.9f, 0, 15.9f}, index));
  EXPECT_EQ(index, (CGenericMapIndex{5, 3}));
}

}  // namespace
