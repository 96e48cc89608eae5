// Data and packaged folders: where they are, and relative paths that must not leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"
#include "tests/platform/storage/TempDir.h"

using platform::Folders;
using platform::LogChannel;
using platform::ScopedLogCapture;
using testutil::TempDir;

TEST(Folders, RelativePathsThatWouldLeaveTheFolderAreRefusedWithAMessage) {
  struct Case {
    const char* path;
    bool accepted;
  };
  const Case cases[] = {
      {"settings.xml", true},   {"sub/dir/file.xml", true}, {"a..b/c", true},  {"./here.xml", true},
      {"..", false},            {"../outside.xml", false},  {"sub/../../x", false}, {"sub/..", false},
      {"/etc/passwd", false},   {"", false},                {"a//..//b", false},
  };
  TempDir dir;
  Folders folders(dir / "data", dir / "assets");
  for (const Case& c : cases) {
    ScopedLogCapture capture;
    auto file = folders.DataFile(c.path);
    EXPECT_EQ(file.has_value(), c.accepted) << c.path;
    auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
    if (c.accepted) {
      EXPECT_TRUE(diag.empty()) << c.path;
      EXPECT_EQ(file->string(), (dir / "data").string() + "/" + c.path);
    } else {
      ASSERT_EQ(diag.size(), 1u) << c.path;
      EXPECT_NE(diag[0].find("'" + std::string(c.path) + "'"), std::string::npos) << diag[0];
    }
  }
  EXPECT_FALSE(folders.AssetFile("../x").has_value());
}

TEST(Folders, TheDataFolderIsMadeAndTheDefaultFollowsXdg) {
  TempDir dir;
  {
    Folders folders(dir / "deep" / "data", dir / "assets");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "deep" / "data"));
    EXPECT_EQ(Folders::Current(), &folders);
  }
  EXPECT_EQ(Folders::Current(), nullptr);

  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  std::string saved = old_xdg ? old_xdg : "";
  const char* old_home = std::getenv("HOME");
  std::string saved_home = old_home ? old_home : "";
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(Folders::DefaultDataFolder(), std::filesystem::path("/xdg/data/discpass"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(Folders::DefaultDataFolder(), std::filesystem::path("/home/ann/.local/share/discpass"));
  // Another game over the framework gets a folder of its own name.
  EXPECT_EQ(Folders::DefaultDataFolder("hop", "Hop Makers"), std::filesystem::path("/home/ann/.local/share/hop"));
  if (old_home) setenv("HOME", saved_home.c_str(), 1);
  if (old_xdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST(Files, WriteCreatesOrTruncatesAndReadGivesTheBytesBack) {
  TempDir dir;
  const auto p = dir / "f.bin";
  EXPECT_FALSE(platform::Files::Exists(p));
  EXPECT_FALSE(platform::Files::Read(p).has_value());
  ASSERT_TRUE(platform::Files::Write(p, std::string("long contents\0with a zero", 25)));
  ASSERT_TRUE(platform::Files::Write(p, "short"));
  EXPECT_TRUE(platform::Files::Exists(p));
  EXPECT_EQ(platform::Files::Read(p), "short");
  EXPECT_FALSE(platform::Files::Exists(dir.Path()));  // a folder is not a file
  ScopedLogCapture capture;
  EXPECT_FALSE(platform::Files::Write(dir / "missing" / "f", "x"));
  EXPECT_EQ(capture.Sink().Messages(LogChannel::Diagnostics).size(), 1u);
}

TEST(Files, WriteAtomicallyReplacesTheWholeFileKeepingItsPermissionsAndNoTemporaryFile) {
  TempDir dir;
  const auto p = dir / "record.xml";
  ASSERT_TRUE(platform::Files::Write(p, "old contents, longer than the new ones"));
  std::filesystem::permissions(p, std::filesystem::perms(0640));
  ASSERT_TRUE(platform::Files::WriteAtomically(p, "new"));
  EXPECT_EQ(platform::Files::Read(p), "new");
  EXPECT_EQ(std::filesystem::status(p).permissions(), std::filesystem::perms(0640));
  ASSERT_TRUE(platform::Files::WriteAtomically(dir / "fresh.xml", "made"));
  EXPECT_EQ(platform::Files::Read(dir / "fresh.xml"), "made");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fresh.xml", "record.xml"}));

  ScopedLogCapture capture;
  EXPECT_FALSE(platform::Files::WriteAtomically(dir / "missing" / "f", "x"));
  auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_NE(diag[0].find("missing/f"), std::string::npos) << diag[0];
}
