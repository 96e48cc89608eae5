// The XML document API as the translation table reads it, and the typed serialiser.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Log.h"
#include "platform/storage/EnumNames.h"
#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlSerializer.h"

using platform::LogChannel;
using platform::ScopedLogCapture;
using platform::XmlDocument;
using platform::XmlError;

// Walks from the root through item and lang to value, each step a query relative to the node found
// before it.
TEST(XmlDocument, SelectsTheTranslationTableShape) {
  XmlDocument doc;
  auto r = doc.LoadText(R"(<?xml version="1.0" encoding="utf-8"?>
<items>
  <item key="K">
    <lang name="L1"><value>T1 &amp; more</value><value>ignored</value></lang>
    <lang name="L2"><value>T<b>2</b><![CDATA[<raw>]]></value></lang>
  </item>
  <item key="Other"><lang name="l1"><value>TABBBé</value></lang></item>
</items>)");
  ASSERT_TRUE(r.ok) << r.error;
  auto roots = doc.SelectNodes("/items");
  ASSERT_EQ(roots.size(), 1u);
  auto items = roots[0].SelectNodes("./item");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Attribute("key"), "K");
  EXPECT_TRUE(items[0].HasAttribute("key"));
  EXPECT_FALSE(items[0].HasAttribute("Key"));  // names are case-sensitive
  EXPECT_EQ(items[0].Attribute("missing"), "");
  auto langs = items[0].SelectNodes("./lang");
  ASSERT_EQ(langs.size(), 2u);
  EXPECT_EQ(langs[0].Attribute("name"), "L1");
  // With two value elements the first in document order is taken, and the entity comes back as a
  // plain ampersand.
  EXPECT_EQ(langs[0].SelectSingleNode("./value").InnerText(), "T1 & more");
  // InnerText joins all text below the node: "T", the "2" inside the nested element and the raw
  // CDATA content.
  EXPECT_EQ(langs[1].SelectSingleNode("./value").InnerText(), "T2<raw>");
  EXPECT_EQ(items[1].SelectSingleNode("./lang/value").InnerText(), "TABBBé");
  // A query without a match gives an empty node that tests as false.
  EXPECT_FALSE(items[1].SelectSingleNode("./nothing"));
}

TEST(XmlDocument, AParseErrorGivesItsTextAndOffsetAndKeepsWhatWasRead) {
  XmlDocument doc;
  auto r = doc.LoadText("<items><item key=\"A\"/><item key=\"B\"></items>");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_GT(r.offset, 0u);
  auto items = doc.SelectNodes("/items/item");
  // The first item was complete before the mismatched end tag, so it must still be there.
  ASSERT_GE(items.size(), 1u);  // partial
  EXPECT_EQ(items[0].Attribute("key"), "A");
}

TEST(XmlDocument, AMalformedXPathSelectsNothingAndSaysSo) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadText("<a><b/></a>").ok);
  ScopedLogCapture capture;
  EXPECT_TRUE(doc.SelectNodes("/a[").empty());
  EXPECT_FALSE(doc.SelectSingleNode("!!"));
  // A bad expression does not throw; each of the two queries leaves one message.
  EXPECT_EQ(capture.Sink().Messages(LogChannel::Diagnostics).size(), 2u);
}

// Parsing, collecting the text and freeing the tree all meet 200000 levels here, so a call for
// every level in any of them could overflow the stack.
TEST(XmlDocument, DeepNestingDoesNotExhaustTheStack) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "<a>";
  text += "deep";
  for (int i = 0; i < 200000; ++i) text += "</a>";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadText(text).ok);
  EXPECT_EQ(doc.Root().InnerText(), "deep");
}

namespace {

// The gap before 7 shows up code that treats the position in the list as the value.
enum class EMode { Off, Once, Loop = 7 };

struct SBest {
  int Score = 0;
  std::string Who;
  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("Who", Who);
  }
};

// Visit hands each field's name and a reference to the visitor, so one list serves both writing
// and reading. StaticTypeName supplies the root element. A field left out of Visit would be
// neither saved nor loaded.
struct CPlayerRecord {
  static constexpr const char* StaticTypeName() { return "CPlayerRecord"; }
  std::string Name = "nobody";
  int Level = 1;
  int64_t Big = 0;
  float Speed = 1.5f;
  double Precise = 0.0;
  bool Muted = false;
  glm::vec2 Offset{0.0f};
  glm::vec3 Spawn{0.0f};
  glm::vec4 Tint{1.0f};
  // glm's constructor takes w first, so this is the identity rotation.
  glm::quat Turn{1.0f, 0.0f, 0.0f, 0.0f};
  EMode Mode = EMode::Off;
  std::vector<int> Scores;
  std::vector<SBest> History;
  SBest Best;
  template <class V>
  void Visit(V& v) {
    v("Name", Name);
    v("Level", Level);
    v("Big", Big);
    v("Speed", Speed);
    v("Precise", Precise);
    v("Muted", Muted);
    v("Offset", Offset);
    v("Spawn", Spawn);
    v("Tint", Tint);
    v("Turn", Turn);
    v("Mode", Mode);
    v("Scores", Scores);
    v("History", History);
    v("Best", Best);
  }
};

// A polymorphic record is written as its run-time type.
struct CBaseSettings {
  virtual ~CBaseSettings() = default;
  virtual const char* TypeName() const { return "CBaseSettings"; }
  // A template cannot be virtual, so polymorphic records take the FieldVisitor interface here
  // instead of a visitor type parameter.
  virtual void Reflect(platform::FieldVisitor& v) { v("Volume", Volume); }
  float Volume = 1.0f;
};
struct CGameSettings : CBaseSettings {
  const char* TypeName() const override { return "CGameSettings"; }
  void Reflect(platform::FieldVisitor& v) override {
    // Visits the inherited fields first; without this call Volume would be missing from the XML.
    CBaseSettings::Reflect(v);
    v("Level", Level);
  }
  int Level = 3;
};

}  // namespace

TEST(XmlSerializer, EveryFieldKindRoundTrips) {
  // Enum names are registered under the record's type name and the field's name, and must be known
  // before the record is written or read.
  platform::EnumNames::RegisterValues("CPlayerRecord", "Mode", {{"Off", 0}, {"Once", 1}, {"Loop", 7}});
  CPlayerRecord in;
  // Covers markup characters, quotes, a tab and non-ASCII text in one value.
  in.Name = "Ann <&> \"TABBBé\"\ttab";
  in.Level = -42;
  // This is 2^53 + 1, which a double cannot hold, so a detour through floating point would come
  // back as ...992.
  in.Big = 9007199254740993LL;
  in.Speed = 0.1f;
  in.Precise = 1.0 / 3.0;
  in.Muted = true;
  in.Offset = {1.25f, -2.0f};
  in.Spawn = {1.0f, 0.0f, 2.5f};
  in.Tint = {0.1f, 0.2f, 0.3f, 0.4f};
  in.Turn = glm::normalize(glm::quat(0.9f, 0.1f, 0.2f, 0.3f));
  in.Mode = EMode::Loop;
  in.Scores = {3, 5, 8};
  in.History = {{1, "a"}, {2, "b"}};
  in.Best = {9, "me"};

  std::string xml = platform::ToXml(in);
  EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<CPlayerRecord>"), std::string::npos);
  EXPECT_NE(xml.find("<Mode>Loop</Mode>"), std::string::npos);
  // Written in short form, not as 0.100000001, yet the exact comparison below needs the same float
  // back.
  EXPECT_NE(xml.find("<Speed>0.1</Speed>"), std::string::npos);
  EXPECT_NE(xml.find("TABBBé"), std::string::npos);  // UTF-8 as is, not as character references

  CPlayerRecord out;
  platform::FromXml(xml, out);
  EXPECT_EQ(out.Name, in.Name);
  EXPECT_EQ(out.Level, in.Level);
  EXPECT_EQ(out.Big, in.Big);
  // Floating-point fields are compared exactly, not within a tolerance, because saving and loading
  // must not make values drift.
  EXPECT_EQ(out.Speed, in.Speed);
  EXPECT_EQ(out.Precise, in.Precise);
  EXPECT_EQ(out.Muted, in.Muted);
  EXPECT_EQ(out.Offset, in.Offset);
  EXPECT_EQ(out.Spawn, in.Spawn);
  EXPECT_EQ(out.Tint, in.Tint);
  EXPECT_EQ(out.Turn, in.Turn);
  EXPECT_EQ(out.Mode, in.Mode);
  EXPECT_EQ(out.Scores, in.Scores);
  ASSERT_EQ(out.History.size(), 2u);
  EXPECT_EQ(out.History[1].Who, "b");
  EXPECT_EQ(out.Best.Score, 9);
}

TEST(XmlSerializer, TheLargestFloatsReadBackAsWritten) {
  CPlayerRecord in;
  in.Speed = -std::numeric_limits<float>::max();
  // The largest, the smallest normal and the smallest subnormal float: none may be refused as out
  // of range or turned into zero.
  in.Spawn = {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()};
  CPlayerRecord out;
  platform::FromXml(platform::ToXml(in), out);
  EXPECT_EQ(out.Speed, in.Speed);
  EXPECT_EQ(out.Spawn, in.Spawn);
}

TEST(XmlSerializer, MissingElementsKeepDefaultsAndUnknownOnesAreIgnored) {
  CPlayerRecord out;
  // Level is replaced, Retired matches no field, and Best is present but lacks its Score, so
  // defaults must hold inside nested records too.
  platform::FromXml("<CPlayerRecord><Level>4</Level><Retired>yes</Retired><Best><Who>x</Who></Best></CPlayerRecord>",
                    out);
  EXPECT_EQ(out.Level, 4);
  EXPECT_EQ(out.Name, "nobody");
  EXPECT_EQ(out.Speed, 1.5f);
  EXPECT_EQ(out.Best.Who, "x");
  EXPECT_EQ(out.Best.Score, 0);
}

TEST(XmlSerializer, AnObjectOfAnotherTypeOrAValueThatDoesNotFitIsAnError) {
  struct Case {
    const char* xml;
    const char* expected_in_message;
  };
  // The fields fail for different reasons: "seven" is no number, 99999999999 is too large for an
  // int, and 1e300 is a valid double but not a float. In a list the message gives the path,
  // counting items from 0.
  const Case cases[] = {
      {"<COtherRecord><Level>1</Level></COtherRecord>", "'COtherRecord', not a 'CPlayerRecord'"},
      {"<CPlayerRecord><Level>seven</Level></CPlayerRecord>", "field 'Level'"},
      {"<CPlayerRecord><Level>99999999999</Level></CPlayerRecord>", "field 'Level'"},
      {"<CPlayerRecord><Muted>maybe</Muted></CPlayerRecord>", "field 'Muted'"},
      {"<CPlayerRecord><Speed>1e300</Speed></CPlayerRecord>", "field 'Speed'"},
      {"<CPlayerRecord><Mode>Sometimes</Mode></CPlayerRecord>", "field 'Mode'"},
      {"<CPlayerRecord><History><item><Score>x</Score></item></History></CPlayerRecord>", "History/item 0/Score"},
      {"<CPlayerRecord><Level>1</Level>", "not an XML document"},
      {"", "not an XML document"},
  };
  for (const Case& c : cases) {
    CPlayerRecord out;
    try {
      platform::FromXml(c.xml, out);
      ADD_FAILURE() << "no error for " << c.xml;
    } catch (const XmlError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected_in_message), std::string::npos) << e.what();
    }
  }
}

TEST(XmlSerializer, APolymorphicObjectIsWrittenAsItsRunTimeType) {
  CGameSettings derived;
  derived.Level = 9;
  // Written through the base reference, so the root name and the Level field can only come from
  // the virtual calls.
  CBaseSettings& as_base = derived;
  std::string xml = platform::ToXml(as_base);
  EXPECT_EQ(platform::XmlRootName(xml), "CGameSettings");
  EXPECT_NE(xml.find("<Level>9</Level>"), std::string::npos);
  CGameSettings back;
  back.Level = 0;
  platform::FromXml(xml, back);
  EXPECT_EQ(back.Level, 9);
  CBaseSettings plain;
  // The root name must match the target's own type, so XML of the derived type is refused for a
  // base object.
  EXPECT_THROW(platform::FromXml(xml, plain), XmlError);
}
