// The text lookups, the translation table on a resource under "Languages/", and XML resources.
// (Kept apart from the scene tests: the resource folder's headers and the renderer's are not
// included together.)
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CXmlUtil.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/storage/Folders.h"
#include "services/CLangManager.h"
#include "services/CLanguageManager.h"
#include "services/CTextManager.h"
#include "tests/platform/storage/TempDir.h"

namespace {

TEST(Text, ThePassThroughLookupsReturnTheirKey) {
  // The empty key comes back empty too, without being treated as an error.
  EXPECT_EQ(CTextManager::GetText(""), "");
  EXPECT_EQ(CTextManager::GetText("Level"), "Level");
  EXPECT_EQ(CLangManager().GetText("Play"), "Play");
}

// The entries cover the cases of a lookup: a key in two languages, a second value that must be
// ignored, an escaped character, and a value element with nothing in it.
const char* kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<items>
  <item key="K">
    <lang name="L1"><value>T1</value></lang>
    <lang name="L2"><value>T2</value><value>ignored</value></lang>
  </item>
  <item key="Amp"><lang name="L2"><value>Fish &amp; Chips</value></lang></item>
  <item key="Empty"><lang name="L2"><value></value></lang></item>
</items>)";

TEST(Text, TheTranslationTableLooksUpByLanguageAndFallsBackToTheKey) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "assets" / "Resources" / "Languages" / "Game.xml", kTable);
  // Neither object is handed to the language manager, yet its table is found through them. They
  // therefore have to exist before Load and stay alive while it runs.
  platform::Folders folders(dir / "data", dir / "assets");
  platform::Resources resources(dir / "assets" / "Resources");
  CLanguageManager lm;
  EXPECT_EQ(lm.GetText("K"), "K");  // no language chosen yet
  // Only the bare name is given; the "Languages" folder and the ".xml" ending come from the
  // lookup.
  lm.SetTranslationXML("Game");
  lm.Load();
  // The language is chosen after loading here and before it in the next test, so both orders must
  // work.
  lm.SetLanguage("L2");
  EXPECT_EQ(lm.GetLanguage(), "L2");
  EXPECT_EQ(lm.GetText("K"), "T2");  // the first value
  EXPECT_EQ(lm.GetText("Amp"), "Fish & Chips");
  // An empty translation counts as none: the key is shown rather than a blank text.
  EXPECT_EQ(lm.GetText("Empty"), "Empty");
  EXPECT_EQ(lm.GetText("Missing"), "Missing");
  // The table holds all languages at once, so switching takes effect at the next lookup without
  // loading again.
  lm.SetLanguage("L1");
  EXPECT_EQ(lm.GetText("K"), "T1");
  lm.SetLanguage("l1");  // names match exactly
  EXPECT_EQ(lm.GetText("K"), "K");
}

TEST(Text, BrokenOrMissingTablesAreReportedAndLeaveTheKeys) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* report;
    // What the lookups must give after the faulty table was read: a key that comes back as itself
    // has no translation.
    std::vector<std::pair<std::string, std::string>> lookups;  // in language L
  };
  // The cases differ in how much survives. A missing or malformed file and a wrong root leave
  // nothing. An item without a key is skipped and reading goes on, so B is still found. A repeated
  // key keeps its first value, "1", and ends the reading, so C after it is never added.
  const std::vector<Case> cases = {
      {"Missing", nullptr, "not found", {{"K", "K"}}},
      {"Broken", "<items><item key='K'><lang name='L'><value>T", "not well-formed XML", {{"K", "K"}}},
      {"NoRoot", "<things/>", "no root element 'items'", {{"K", "K"}}},
      {"NoKey", "<items><item><lang name='L'><value>T</value></lang></item>"
                "<item key='B'><lang name='L'><value>TB</value></lang></item></items>",
       "an item without a 'key' attribute is skipped", {{"B", "TB"}}},
      {"NoValue", "<items><item key='K'><lang name='L'/></item></items>", "no value element", {{"K", "K"}}},
      {"Twice", "<items><item key='A'><lang name='L'><value>1</value></lang></item>"
                "<item key='A'><lang name='L'><value>2</value></lang></item>"
                "<item key='C'><lang name='L'><value>3</value></lang></item></items>",
       "a second translation for language 'L' and key 'A'; reading stops here", {{"A", "1"}, {"C", "C"}}},
  };
  testutil::TempDir dir;
  // All files are written before the resource folder object is made; the case without a text gets
  // no file on purpose.
  for (const Case& c : cases)
    if (c.text) testutil::WriteFile(dir / "assets" / "Resources" / "Languages" / (std::string(c.name) + ".xml"), c.text);
  platform::Folders folders(dir / "data", dir / "assets");
  platform::Resources resources(dir / "assets" / "Resources");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for every case, so that a report from an earlier table cannot satisfy the
    // check for this one.
    platform::ScopedLogCapture log;
    // A new manager as well, because translations left from the previous case would hide a failed
    // load.
    CLanguageManager lm;
    lm.SetTranslationXML(c.name);
    lm.SetLanguage("L");
    lm.Load();
    bool reported = false;
    for (const auto& m : log.Sink().Messages(platform::LogChannel::Diagnostics))
      reported |= m.find(c.report) != std::string::npos;
    EXPECT_TRUE(reported) << c.report;
    for (const auto& [key, text] : c.lookups) EXPECT_EQ(lm.GetText(key), text) << key;
  }
}

TEST(Text, AResourceNameCannotLeaveTheResourceFolder) {
  testutil::TempDir dir;
  // The file exists and holds a translation of K for L2. Were it read, the lookup would give "T2",
  // so getting the key back means the name was refused and not merely that nothing was there.
  testutil::WriteFile(dir / "assets" / "secret.xml", kTable);
  platform::Folders folders(dir / "data", dir / "assets");
  platform::Resources resources(dir / "assets" / "Resources");
  platform::ScopedLogCapture log;
  CLanguageManager lm;
  // Counted from the "Languages" folder, two steps up lead through "Resources" to "assets",
  // exactly where the file lies.
  lm.SetTranslationXML("../../secret");
  lm.SetLanguage("L2");
  lm.Load();
  EXPECT_EQ(lm.GetText("K"), "K");
}

TEST(XmlUtil, LoadXmlLogsAndReturnsWhatWasParsedAndWriteXmlOnlyOverwrites) {
  testutil::TempDir dir;
  testutil::WriteFile(dir / "assets" / "Resources" / "Levels" / "good.xml", "<a><b/></a>");
  testutil::WriteFile(dir / "assets" / "Resources" / "Levels" / "bad.xml", "<a><b>");
  platform::Folders folders(dir / "data", dir / "assets");
  platform::Resources resources(dir / "assets" / "Resources");
  platform::ScopedLogCapture log;
  auto good = CXmlUtil::LoadXml("Levels/good");
  // The path is resolved from the document root, so this shows that the nesting was kept.
  EXPECT_TRUE(good->SelectSingleNode("/a/b"));
  EXPECT_TRUE(log.Sink().Contains("Levels/good loaded"));
  auto bad = CXmlUtil::LoadXml("Levels/bad");
  // The "loaded" message appears for the malformed file too. It does not tell success; the error
  // line checked below does.
  EXPECT_TRUE(log.Sink().Contains("Levels/bad loaded"));
  bool error = false;
  for (const auto& l : log.Sink().Lines())
    error |= l.level == platform::LogLevel::Error && l.message.rfind("Error loading Levels/bad:\n", 0) == 0;
  EXPECT_TRUE(error);

  CXmlUtil::WriteXml(dir / "data" / "absent.xml", *good);
  // Writing to a path without a file does nothing and must not create one.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "absent.xml"));
  // The file has to exist beforehand for the write to happen; its old content is replaced.
  testutil::WriteFile(dir / "data" / "present.xml", "old");
  CXmlUtil::WriteXml(dir / "data" / "present.xml", *good);
  EXPECT_NE(testutil::ReadFile(dir / "data" / "present.xml").find("<a>"), std::string::npos);
}

}  // namespace
