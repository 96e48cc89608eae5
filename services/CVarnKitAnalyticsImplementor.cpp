/*
 * Turns each game event into a name and a list of named arguments and passes it to one analytics
 * sink. The public methods build the arguments, Send asks Kit() for the sink every time, and Kit()
 * prefers the sink given to SetKit over a file sink it makes on demand. That choice lives in
 * globals, so all instances of the component share it.
 */
#include "services/CVarnKitAnalyticsImplementor.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"

namespace {

platform::AnalyticsSink* g_set_kit = nullptr;
// Owned here and made by Kit(). g_set_kit, by contrast, is only borrowed, so it must be cleared
// with SetKit before that sink is destroyed.
std::unique_ptr<platform::JsonLinesAnalytics> g_file_kit;
// The folders g_file_kit was made for; Kit() compares the pointer to notice a change.
const platform::Folders* g_file_kit_folders = nullptr;
// Never set back, so the report comes once per process, not once per instance.
bool g_reported_no_kit = false;

void Send(const char* event, std::vector<platform::AnalyticsArg> args) {
  if (platform::AnalyticsSink* kit = CVarnKitAnalyticsImplementor::Kit()) kit->Event(event, args);
}

// The argument order is fixed, level then score; code that reads events by position depends on it.
void Level(const char* event, int level, int score) { Send(event, {{"level", level}, {"score", score}}); }

}  // namespace

void CVarnKitAnalyticsImplementor::SetKit(platform::AnalyticsSink* kit) { g_set_kit = kit; }

platform::AnalyticsSink* CVarnKitAnalyticsImplementor::Kit() {
  // Asked before the folders, so a set sink works with no data folder and no file sink is made for
  // it.
  if (g_set_kit) return g_set_kit;
  const platform::Folders* folders = platform::Folders::Current();
  if (!folders) {
    if (!g_reported_no_kit) {
      g_reported_no_kit = true;
      platform::Log::DiagError("CVarnKitAnalyticsImplementor: no analytics sink and no data folder; events are dropped");
    }
    return nullptr;
  }
  // A change of folders replaces the file sink and destroys the old one, so a pointer from an
  // earlier Kit() call must not be kept across it.
  if (!g_file_kit || g_file_kit_folders != folders) {
    g_file_kit = std::make_unique<platform::JsonLinesAnalytics>(*folders);
    g_file_kit_folders = folders;
  }
  return g_file_kit.get();
}

void CVarnKitAnalyticsImplementor::LevelStarted(int level, int score) { Level("LevelStarted", level, score); }
void CVarnKitAnalyticsImplementor::LevelRestarted(int level, int score) { Level("LevelRestarted", level, score); }
void CVarnKitAnalyticsImplementor::LevelSkipped(int level, int score) { Level("LevelSkipped", level, score); }
void CVarnKitAnalyticsImplementor::LevelFailed(int level, int score) { Level("LevelFailed", level, score); }
void CVarnKitAnalyticsImplementor::LevelComplete(int level, int score) { Level("LevelComplete", level, score); }
void CVarnKitAnalyticsImplementor::HighScoreAchived(int level, int score) { Level("HighScoreAchived", level, score); }

void CVarnKitAnalyticsImplementor::UpdagradePurchased(const std::string& upgrade_name, int upgrade_level, int cost) {
  Send("UpdagradePurchased", {{"upgrade_name", upgrade_name}, {"upgrade_level", upgrade_level}, {"cost", cost}});
}

void CVarnKitAnalyticsImplementor::ContentUnlocked(const std::string& content_name, int unlock_number) {
  Send("ContentUnlocked", {{"content_name", content_name}, {"unlock_number", unlock_number}});
}

void CVarnKitAnalyticsImplementor::TutorialComplete(int tutorial_step) {
  Send("TutorialComplete", {{"tutorial_step", tutorial_step}});
}

void CVarnKitAnalyticsImplementor::RoundStarted(int round, int wins, int loses) {
  Send("RoundStarted", {{"round", round}, {"wins", wins}, {"loses", loses}});
}

void CVarnKitAnalyticsImplementor::RoundComplete(int round, int wins, int loses) {
  Send("RoundComplete", {{"round", round}, {"wins", wins}, {"loses", loses}});
}

void CVarnKitAnalyticsImplementor::LogCustomEvent(const std::string& eventName, const std::string& paramName,
                                                  const AnalyticsValue& value, const std::string& paramName2,
                                                  const AnalyticsValue& value2, const std::string& paramName3,
                                                  const AnalyticsValue& value3) {
  // Every argument under its own name, unnamed pairs included, so each line has one fixed shape
  // and a parameter name can never collide with another key.
  std::vector<platform::AnalyticsArg> args{{"eventName", eventName}, {"paramName", paramName},
                                           {"value", value},         {"paramName2", paramName2},
                                           {"value2", value2},       {"paramName3", paramName3},
                                           {"value3", value3}};
  Send("LogCustomEvent", std::move(args));
}
