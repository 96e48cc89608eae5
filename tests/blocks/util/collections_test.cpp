// Keyed collections, weighted random keys, procedural parameters, unique ids and the country
// catalogue: their rules on small fixtures, the empty lists and out-of-range percentages that
// must not read outside a list, and the catalogue file the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../BlocksTest.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "util/CCountries.h"
#include "util/CCountryCatalogue.h"
#include "util/CDictionaryOfCollection.h"
#include "util/CProbabilityCalculator.h"
#include "util/CProceduralParam.h"
#include "util/CSingleKeyMultipleValueDict.h"
#include "util/CUnique.h"
#include "util/RegisterUtilTypes.h"

namespace {

TEST(DictionaryOfCollection, SetsPerCategory) {
  CDictionaryOfCollection<std::string> d;
  d.Add(1, "x");
  d.Add(1, "x");
  d.Add(1, "y");
  d.Add(4, "z");
  EXPECT_EQ(d.GetItemCount(1), 2);
  EXPECT_EQ(d.GetItemCount(9), 0);
  EXPECT_EQ(d.GetTotalItemsCount(), 3);
  EXPECT_EQ(d.GetItemAt(1, 1), "y");
  EXPECT_FALSE(d.GetItemAt(1, 2).has_value());
  EXPECT_FALSE(d.GetItemAt(1, -1).has_value());
  EXPECT_THROW(d.GetItemAt(9, 0), std::out_of_range);
  EXPECT_EQ(d.GetItems(9), nullptr);
  EXPECT_EQ(d.GetKeys(), (std::vector<int>{1, 4}));
  d.RemoveItem(1, "x");
  d.RemoveItem(7, "x");  // no such category: nothing
  EXPECT_EQ(*d.GetItems(1), (std::vector<std::string>{"y"}));
  d.RemoveAll();
  EXPECT_EQ(d.GetTotalItemsCount(), 0);
  EXPECT_TRUE(d.GetKeys().empty());
}

class Collections : public WorldTest {};

TEST_F(Collections, MultipleValuesPerKeyAndARandomOne) {
  CSingleKeyMultipleValueDict d;
  platform::SceneObject& a = world.CreateObject("a");
  platform::SceneObject& b = world.CreateObject("b");
  d.Add(3, &a);
  d.Add(3, &b);
  d.Add(3, &a);  // duplicates are kept
  d.Add(5, &b);
  EXPECT_EQ(d.GetKeyCount(), 2);
  EXPECT_EQ(d.GetDifferentObjectCountForType(3), 3);
  EXPECT_EQ(d.GetDifferentObjectCountForType(8), 0);
  EXPECT_EQ(d.GetRandomObject(8), nullptr);
  platform::Random::Seed(11);
  std::set<platform::SceneObject*> seen;
  for (int i = 0; i < 50; ++i) seen.insert(d.GetRandomObject(3));
  EXPECT_EQ(seen, (std::set<platform::SceneObject*>{&a, &b}));
}

TEST(ProbabilityCalculator, IntervalsFollowTheOrderAddedAndBordersGoToTheEarlierKey) {
  platform::ScopedLogCapture log;
  struct Case {
    std::vector<std::pair<int, float>> space;
    std::vector<std::pair<float, int>> draws;  // value -> key
    int overflow_errors;
  } cases[] = {
      {{{1, 30}, {2, 70}}, {{0, 1}, {30, 1}, {30.01f, 2}, {100, 2}}, 0},
      {{{1, 60}, {2, 60}}, {{59, 1}, {60.5f, 2}, {100, 2}}, 1},  // ends at 120
      {{{1, 50}}, {{50, 1}, {50.5f, -1}, {100, -1}}, 0},
      {{{7, 10}, {3, 20}, {9, 70}}, {{5, 7}, {10, 7}, {25, 3}, {31, 9}}, 0},
  };
  for (const Case& c : cases) {
    log.Sink().Clear();
    CProbabilityCalculator p;
    p.Init(c.space);
    for (const auto& [value, key] : c.draws) EXPECT_EQ(p.KeyAt(value), key) << value;
    int errors = 0;
    for (const auto& line : log.Sink().Lines()) errors += line.message == "PropSpaceEndPercent Overflow Error";
    EXPECT_EQ(errors, c.overflow_errors);
  }
  CProbabilityCalculator twice;
  EXPECT_THROW(twice.Init({{1, 10}, {1, 20}}), std::invalid_argument);
  EXPECT_EQ(twice.ProbabilityPercentages.size(), 1u);
}

TEST(ProbabilityCalculator, RandomKeysComeInTheirProportions) {
  platform::Random::Seed(5);
  CProbabilityCalculator p;
  p.Init({{100, 60}, {250, 30}, {500, 10}});
  std::map<int, int> counts;
  for (int i = 0; i < 20000; ++i) ++counts[p.GetRandomKey()];
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts[100] / 20000.0, 0.6, 0.02);
  EXPECT_NEAR(counts[250] / 20000.0, 0.3, 0.02);
  EXPECT_NEAR(counts[500] / 20000.0, 0.1, 0.02);
}

TEST(ProceduralParam, SpansAndPoliciesAndNoReadOutsideTheValues) {
  const std::vector<int> v = {0, 10, 20};
  EXPECT_EQ(CProceduralParam::GetInt(50, v, EParamSelectionPolicy::MinSpanVal), 10);
  EXPECT_EQ(CProceduralParam::GetInt(50, v, EParamSelectionPolicy::MaxSpanVal), 20);
  EXPECT_EQ(CProceduralParam::GetInt(10, v, EParamSelectionPolicy::MaxSpanVal), 10);
  EXPECT_EQ(CProceduralParam::GetInt(100, v, EParamSelectionPolicy::MinSpanVal), 20);  // the last value
  platform::Random::Seed(3);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(CProceduralParam::GetInt(25, v, EParamSelectionPolicy::RandomInSpan));
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 9);
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(CProceduralParam::GetInt(80, std::vector<int>{5, 7, 7}, EParamSelectionPolicy::RandomInSpan), 7);  // equal ends
  EXPECT_GE(CProceduralParam::GetInt(30, std::vector<int>{9, 3}, EParamSelectionPolicy::RandomInSpan), 3);     // falling span
  struct Bad {
    float percent;
    EParamSelectionPolicy policy;
  } bad[] = {{100, EParamSelectionPolicy::MaxSpanVal}, {100, EParamSelectionPolicy::RandomInSpan},
             {-0.5f, EParamSelectionPolicy::MinSpanVal}, {-60, EParamSelectionPolicy::MaxSpanVal},
             {100.5f, EParamSelectionPolicy::MinSpanVal}, {NAN, EParamSelectionPolicy::MinSpanVal}};
  for (const Bad& b : bad) EXPECT_THROW(CProceduralParam::GetInt(b.percent, v, b.policy), std::out_of_range) << b.percent;
  EXPECT_THROW(CProceduralParam::GetInt(10, std::vector<int>{4}, EParamSelectionPolicy::MinSpanVal), std::out_of_range);
  EXPECT_THROW(CProceduralParam::GetInt(10, v, static_cast<EParamSelectionPolicy>(7)), std::logic_error);
  EXPECT_EQ(CProceduralParam::GetInt(10, std::string("0-10"), EParamSelectionPolicy::MinSpanVal), 0);
  EXPECT_EQ(CProceduralParam::GetFloat(10, std::string("0-10"), EParamSelectionPolicy::MinSpanVal), 0.0f);
}

TEST(Unique, IdsCountUpFromZeroForTheProcess) {
  CUnique& u = CUnique::GetInstance();
  EXPECT_EQ(&u, &CUnique::GetInstance());
  EXPECT_EQ(u.GetUniqueID(), 0);
  EXPECT_EQ(u.GetUniqueID(), 1);
  EXPECT_EQ(CUnique::GetInstance().GetUniqueID(), 2);
}

CCountryEntry Entry(ECountryCode code, std::vector<std::string> male, std::vector<std::string> female) {
  CCountryEntry e;
  e.CountryCode = code;
  e.MaleNames = std::move(male);
  e.FemaleNames = std::move(female);
  return e;
}

TEST_F(Collections, CountriesGiveCitizensAndNothingFromEmptyLists) {
  platform::Random::Seed(2);
  platform::SceneObject& o = world.CreateObject("Countries");
  o.SetActive(false);
  CCountries& c = o.AddComponent<CCountries>();
  c.OwnInfo = {Entry(ECountryCode::FR, {"Louis"}, {})};
  c.CountryEntries = {Entry(ECountryCode::JP, {"Ren"}, {"Aoi"}), Entry(ECountryCode::KE, {"Otieno"}, {"Njeri"})};
  c.CountryEntries[0].Flag = "Flags/JP";
  o.SetActive(true);  // created: the dictionary is built
  ASSERT_EQ(c.CountryDict.size(), 2u);
  EXPECT_EQ(c.CountryDict.at(ECountryCode::JP).Flag, "Flags/JP");
  EXPECT_TRUE(c.CountryDict.at(ECountryCode::JP).MaleNames.empty());  // names are not copied
  const CCitizen own = c.GetOwnInfoRandom(EGender::Male);
  EXPECT_EQ(own.Country, ECountryCode::FR);
  EXPECT_EQ(own.Name, "Louis");
  EXPECT_EQ(c.GetOwnFlagRandom(0, EGender::Female).Name, CCountryEntry::kDefaultName);  // no female names
  EXPECT_THROW(c.GetOwnFlagRandom(1, EGender::Male), std::out_of_range);
  std::set<ECountryCode> drawn;
  for (int i = 0; i < 40; ++i) {
    const CCitizen x = c.PickARandomCountry(EGender::Female);
    drawn.insert(x.Country);
    EXPECT_EQ(x.Name, x.Country == ECountryCode::JP ? "Aoi" : "Njeri");
  }
  EXPECT_EQ(drawn.size(), 2u);
  EXPECT_EQ(c.GetCountryFlag(ECountryCode::US), nullptr);
  // Empty lists give an empty citizen rather than an index of -1.
  c.OwnInfo.clear();
  c.CountryEntries.clear();
  EXPECT_EQ(c.GetOwnInfoRandom(EGender::Male).Country, ECountryCode::OW);
  EXPECT_EQ(c.GetOwnInfoRandom(EGender::Male).Name, "");
  EXPECT_EQ(c.PickARandomCountry(EGender::Male).FlagOfCountry, nullptr);
  // Two entries of one code are refused.
  c.CountryEntries = {Entry(ECountryCode::JP, {}, {}), Entry(ECountryCode::JP, {}, {})};
  EXPECT_THROW(c.Init(), std::invalid_argument);
}

TEST_F(Collections, TheShippedCatalogueLoadsThroughTheResources) {
  RegisterUtilTypes();
  const std::filesystem::path folder =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "Resources";
  platform::Resources resources(folder);
  auto* catalogue = dynamic_cast<CCountryCatalogue*>(resources.Load("Countries/Catalogue"));
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ(catalogue->Countries.size(), 249u);
  EXPECT_EQ(catalogue->Countries.front().CountryCode, ECountryCode::AF);
  EXPECT_EQ(catalogue->Countries.back().CountryCode, ECountryCode::ZW);
  for (size_t i = 0; i < catalogue->Countries.size(); ++i) {
    EXPECT_EQ(static_cast<int>(catalogue->Countries[i].CountryCode), static_cast<int>(i) + 1);
    EXPECT_FALSE(catalogue->Countries[i].CountryName.empty());
  }
  // A scene's own entry wins over the catalogue's for its code; the rest come from the file.
  platform::SceneObject& o = world.CreateObject("Countries");
  o.SetActive(false);
  CCountries& c = o.AddComponent<CCountries>();
  c.CountryEntries = {Entry(ECountryCode::FR, {"Jules"}, {})};
  c.Catalogue = catalogue;
  o.SetActive(true);
  EXPECT_EQ(c.CountryEntries.size(), 249u);
  EXPECT_EQ(c.CountryEntries.front().MaleNames, (std::vector<std::string>{"Jules"}));
  EXPECT_EQ(c.CountryDict.at(ECountryCode::FR).Flag, "");
  EXPECT_EQ(c.CountryDict.at(ECountryCode::IT).Flag, "Flags/IT");
}

}  // namespace
