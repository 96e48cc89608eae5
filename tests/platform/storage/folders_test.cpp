// Data and packaged folders: where they are, and relative paths that must not leave them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Folders.h"
#include "tests/platform/storage/TempDir.h"

using platform::Folders;
using platform::LogChannel;
using platform::ScopedLogCapture;
using testutil::TempDir;

// Any ".." between separators is refused, even in "sub/..", which would not climb above the
// folder. Dots inside a name, as in "a..b", are ordinary characters. Absolute and empty paths are
// refused too.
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
    // A new capture for each case, so the message count belongs to this path alone.
    ScopedLogCapture capture;
    auto file = folders.DataFile(c.path);
    EXPECT_EQ(file.has_value(), c.accepted) << c.path;
    auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
    if (c.accepted) {
      EXPECT_TRUE(diag.empty()) << c.path;
      // The accepted path is appended as written: "./here.xml" keeps its "./".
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
  // The length is given because a plain literal would end at the zero byte: 13 characters, the
  // zero and 11 more make 25. The shorter write that follows must leave none of them behind.
  ASSERT_TRUE(platform::Files::Write(p, std::string("long contents\0with a zero", 25)));
  ASSERT_TRUE(platform::Files::Write(p, "short"));
  EXPECT_TRUE(platform::Files::Exists(p));
  EXPECT_EQ(platform::Files::Read(p), "short");
  EXPECT_FALSE(platform::Files::Exists(dir.Path()));  // a folder is not a file
  ScopedLogCapture capture;
  // Write does not create the missing parent folder; it returns false and reports once.
  EXPECT_FALSE(platform::Files::Write(dir / "missing" / "f", "x"));
  EXPECT_EQ(capture.Sink().Messages(LogChannel::Diagnostics).size(), 1u);
}

TEST(Files, AReplacementLeavesTheOldFileOrTheNewOneAndNoTemporaryBehind) {
  TempDir dir;
  const auto p = dir / "keep.xml";
  ASSERT_TRUE(platform::Files::Write(p, "old"));
  // Writing into a folder that is gone fails before the old file is touched.
  ScopedLogCapture capture;
  std::filesystem::create_directories(dir / "sub");
  ASSERT_TRUE(platform::Files::Write(dir / "sub" / "x", "x"));
  std::filesystem::remove_all(dir / "sub");
  EXPECT_FALSE(platform::Files::Write(dir / "sub" / "x", "new"));
  ASSERT_TRUE(platform::Files::Write(p, "new"));
  EXPECT_EQ(platform::Files::Read(p), "new");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1u) << "a temporary file was left in the folder";
}

TEST(Files, OnlyRegularFilesWithinTheLimitAreRead) {
  TempDir dir;
  testutil::WriteFile(dir / "big.json", "");
  std::filesystem::resize_file(dir / "big.json", platform::Files::kMaxReadBytes + 1);  // sparse
  testutil::WriteFile(dir / "small.json", "{}");
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::filesystem::create_symlink(dir / "small.json", dir / "link.json");
  ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* problem;  // empty: read
  };
  const Case cases[] = {
      {"small.json", ""},
      {"link.json", ""},  // a link to a file is that file
      {"big.json", "over the limit of 64 MiB"},
      {"zero.json", "not a regular file"},
      {"pipe.json", "not a regular file"},  // and the open does not wait for a writer
      {"", "is a folder"},
      {"missing.json", "cannot be read"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto path = dir / c.name;
    auto bytes = platform::Files::Read(path, &problem);
    EXPECT_EQ(bytes.has_value(), c.problem[0] == '\0') << c.name << ": " << problem;
    if (c.problem[0] != '\0') {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_NE(problem.find(path.string()), std::string::npos) << problem;
    }
  }
  EXPECT_FALSE(platform::Files::Read(dir / "small.json", nullptr, 1).has_value()) << "a limit of one byte";
}

TEST(DataFolderLock, OneGameAtATimeAndAKilledHolderLetsGo) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    platform::DataFolderLock* lock = new platform::DataFolderLock(dir.Path());
    const char ok = lock->Held() ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    pause();  // until killed
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  {
    platform::DataFolderLock second(dir.Path());
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Problem().find("'" + dir.Path().string() + "' is in use by another running game"),
              std::string::npos)
        << second.Problem();
    EXPECT_NE(second.Problem().find("process " + std::to_string(pid)), std::string::npos) << second.Problem();
    EXPECT_NE(second.Problem().find("--data-dir"), std::string::npos);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  platform::DataFolderLock after(dir.Path());
  EXPECT_TRUE(after.Held());
  EXPECT_TRUE(after.Problem().empty());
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
