#include "app/GameMain.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "app/CommandLineLimits.h"
#include "app/CrashContextSystem.h"
#include "app/DebugCrashTrigger.h"
#include "app/LevelCheck.h"
#include "app/LevelWatcher.h"
#include "app/RegisterApp.h"
#include "app/SceneErrorCard.h"
#include "debug/RegisterDebugTypes.h"
#include "foundation/CDebugKeys.h"
#include "foundation/Register.h"
#include "guidance/RegisterGuidanceTypes.h"
#include "motion/RegisterMotionTypes.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameTimer.h"
#include "platform/core/CrashReporter.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/LogTail.h"
#include "platform/core/Random.h"
#include "platform/core/Replay.h"
#include "platform/core/ReplayPlayer.h"
#include "platform/core/ReplayRecorder.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Haptics.h"
#include "platform/path/PathTypes.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScriptVerbs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "services/RegisterServiceTypes.h"
#include "ui/RegisterResultWidgetTypes.h"
#include "ui/anim/RegisterAnimTypes.h"
#include "util/CObjectPoolingSystem.h"
#include "util/RegisterUtilTypes.h"
#include "ui/RegisterMenuTypes.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/WebCanvas.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebLoop.h"
#include "platform/web/WebStorage.h"
#endif

namespace game {

std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& out, const GameSetup& setup) {
  CLI::App app{setup.description, setup.name};
  app.set_version_flag("--version", setup.name + " " + setup.version, "Print the version and exit");
  app.add_flag("--headless", out.headless, "Run without a window or audio device");
  app.add_option("--frames", out.frames, "Stop after N frames")->check(FrameCount());
  app.add_option("--fixed-dt", out.fixed_dt, "Simulate every clock with S seconds per frame (deterministic)")
      ->check(FixedStep());
  app.add_option("--seed", out.seed, "Seed of the random generator (default: from the clock)")->check(Seed());
  std::string screen;
  app.add_option("--screen", screen, "The game's screen in pixels, WxH (default 1080x1920)");
  app.add_option("--data-dir", out.data_dir, "Where stored settings and analytics are written");
  app.add_option("--assets", out.assets_dir,
                 "The assets folder (default: assets next to the program, then share/" + setup.name + ")");
  app.add_option("--log-file", out.log_file, "Also write the log to FILE");
  app.add_option("--input-script", out.input_script, "Play scripted input from FILE")->check(CLI::ExistingFile);
  app.add_flag("--keep-log", out.keep_log, "Keep the game's log on (the pooling system switches it off)");
  app.add_option("--screenshot", out.screenshot, "Write a PNG of one frame to FILE")->check(WritableFile());
  app.add_option("--screenshot-frame", out.screenshot_frame, "The frame --screenshot takes (default 1)")
      ->check(FrameCount());
  app.add_flag("--show-touches", out.show_touches,
               "Draw a hand wherever the pointer presses, drags and releases (captures, demos, the autoplay)");
  app.add_flag("--gles", out.gles, "Render through an OpenGL ES 3.0 context (as phones and the web do)");
  // ---- Record, replay, check, watch ----
  app.add_option("--record", out.record, "Write a replay of this run to FILE as it plays");
  app.add_option("--replay", out.replay, "Play back a replay (--record, a crash report's replay.txt)")
      ->check(CLI::ExistingFile);
  app.add_flag("--check", out.check,
               "Load every scene, prefab, material and the project file without playing; print every problem");
  app.add_flag("--watch", out.watch, "Reload the current level when a scene, prefab or material under the assets changes");
#ifndef NDEBUG
  app.add_option("--debug-crash", out.debug_crash,
                 "Debug builds: pressing F12 crashes the game (segv, abort, throw or check) to try the crash report")
      ->check(CLI::IsMember({"segv", "abort", "throw", "check"}));
#endif
  app.add_flag("--frame-stats", out.frame_stats, "At the end, print the frames' median and 90th-percentile time");
  app.add_flag("--debug-keys", out.debug_keys,
               "Let the development key chords work (N/B change the level, Shift+C adds coins, R+T wipes the data)");
  if (setup.add_options) setup.add_options(app, out);
  try {
    app.parse(argc, argv);
    if (!out.replay.empty() && !out.input_script.empty())
      throw CLI::ValidationError("--replay", "a replay is the run's input; it cannot be played with --input-script");
    // What shapes this run goes into its replay: the framework's own such options and the game's.
    std::vector<std::string> shaping = {"--show-touches", "--debug-crash", "--debug-keys"};
    shaping.insert(shaping.end(), setup.replayed_options.begin(), setup.replayed_options.end());
    out.replayed_words.clear();
    for (const std::string& name : shaping) {
      const CLI::Option* opt = app.get_option_no_throw(name);
      if (!opt || opt->count() == 0) continue;
      if (opt->get_type_size_max() == 0) {
        out.replayed_words.push_back(name);
        continue;
      }
      for (const std::string& value : opt->results()) out.replayed_words.push_back(name + "=" + value);
    }
    if (!screen.empty()) {
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        throw CLI::ValidationError("--screen", "'" + screen + "' is not WxH with sizes from 16 to 16384, e.g. 1080x1920");
      out.screen_width = w;
      out.screen_height = h;
      out.screen_given = true;
    }
  } catch (const CLI::ParseError& e) {
    // Help and --version end the program normally; every other parse error is a bad command
    // line, whatever CLI11's own code for it.
    int code = app.exit(e);
    return code == 0 ? kExitOk : kExitBadStart;
  }
  return std::nullopt;
}

namespace {

// ---- Material files ----
// A material authored as a typed resource file, {"type": "Material", "fields": {...}}, in a
// folder named Materials anywhere under Resources/. Renderers name materials by key, so every
// such file is registered at start-up under its resource path ("Disc/Materials/DiscRed") for
// scenes to use.
class MaterialFile final : public platform::Object {
 public:
  std::shared_ptr<platform::Material> material = std::make_shared<platform::Material>();
  template <class V>
  void Visit(V& v) {
    material->Visit(v);
  }
};

void RegisterMaterialFiles(platform::Resources& resources) {
  const std::filesystem::path root = resources.Folder();
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return;
  // The pictures first, so material files can name them as their MainTexture.
  for (std::filesystem::directory_iterator it(root / "Textures", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tga")
      resources.LoadTexture("Textures/" + it->path().stem().string());
  }
  std::vector<std::string> paths;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.extension() != ".json" || p.parent_path().filename() != "Materials") continue;
    paths.push_back(std::filesystem::relative(p, root, ec).replace_extension().generic_string());
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    // A file that does not parse is reported by the loader and its key stays unknown; renderers
    // that name it then draw with their default and say so.
    platform::Object* loaded = resources.Load(path);
    if (auto* file = dynamic_cast<MaterialFile*>(loaded)) {
      file->material->SetName(std::filesystem::path(path).filename().string());
      platform::Materials::Add(path, file->material);
    } else if (loaded != nullptr) {
      platform::Log::DiagError("resource '" + path +
                               "' is not a material file (a JSON object of \"type\": \"Material\"); ignored");
    }
  }
}

}  // namespace

void RegisterFrameworkTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterRenderScriptVerbs();
  platform::ui::RegisterUiTypes();
  platform::RegisterAudioTypes();
  platform::Resources::RegisterType<platform::ui::AnimationClipAsset>("AnimationClip");
  platform::Resources::RegisterType<MaterialFile>("Material");
  RegisterFoundationTypes();
  RegisterUtilTypes();
  RegisterMotionTypes();
  RegisterAnimTypes();
  RegisterServiceTypes();
  RegisterGuidanceTypes();
  RegisterDebugTypes();
  RegisterResultWidgetTypes();
  RegisterAppTypes();
  RegisterMenuTypes();
  platform::RegisterPathTypes();
}

namespace {

// Everything one run owns, in the order it is made; torn down in reverse after the world has
// destroyed its objects with every system still attached.
// A data folder of the replay's own, made fresh and removed when the run ends.
struct ReplayDataFolder {
  std::filesystem::path path;
  bool Make(const std::string& program) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return false;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int i = 0; i < 100; ++i) {
      std::filesystem::path p = base / (program + "-replay-" + std::to_string(stamp) + "-" + std::to_string(i));
      if (std::filesystem::create_directory(p, ec)) {
        path = p;
        return true;
      }
    }
    return false;
  }
  ~ReplayDataFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

struct Runtime {
  ReplayDataFolder replay_data;  // first made, last removed
  std::unique_ptr<platform::Folders> folders;
  std::unique_ptr<platform::DataFolderLock> folder_lock;
  std::unique_ptr<platform::SettingsStore> settings;
  std::unique_ptr<platform::Resources> resources;
  std::unique_ptr<platform::HapticsBackend> haptics;
  platform::ProjectSettings project;
  std::unique_ptr<platform::SceneLoader> loader;
  // Both outlive the world, whose clock reads them.
  std::unique_ptr<platform::ReplayPlayer> player;
  std::unique_ptr<platform::ReplayRecorder> recorder;
  std::unique_ptr<platform::World> world;
  std::unique_ptr<CrashContextSystem> crash_context;
  std::unique_ptr<SceneErrorCard> error_card;
  std::unique_ptr<LevelWatcher> watcher;
#ifndef NDEBUG
  std::unique_ptr<DebugCrashTrigger> crash_trigger;
#endif
  std::unique_ptr<platform::PhysicsWorld> physics;
  std::unique_ptr<platform::AudioSystem> audio;
  std::unique_ptr<platform::RenderSystem> renderer;
  std::unique_ptr<platform::ui::UiSystem> ui;
  std::unique_ptr<platform::InputScriptSystem> script;
  std::unique_ptr<GameRun> game;  // the game's own systems

  ~Runtime() {
    if (world) world->Shutdown();
    ui.reset();
    if (world && renderer) world->RemoveSystem(*renderer);
    if (game) game->RemoveSystems();
    game.reset();
    script.reset();
    if (world && player) world->RemoveSystem(*player);
    if (world && recorder) world->RemoveSystem(*recorder);
    if (world && crash_context) world->RemoveSystem(*crash_context);
    if (world && error_card) world->RemoveSystem(*error_card);
    if (world && watcher) world->RemoveSystem(*watcher);
#ifndef NDEBUG
    if (world && crash_trigger) world->RemoveSystem(*crash_trigger);
#endif
    renderer.reset();
    audio.reset();
    physics.reset();
    world.reset();
    platform::Haptics::SetBackend(nullptr);
    platform::ui::SpriteLibrary::SetLoader(nullptr);
  }
};

// A replay starts from the stored settings the recorded run found; a data folder named with
// --data-dir that already holds settings is left as it is (never overwrite a player's coins).
void StartFromRecordedSettings(const platform::Replay& replay, platform::SettingsStore& store) {
  const auto& recorded = replay.Header().settings;
  if (!store.AllEntries().empty()) {
    if (!recorded.empty())
      platform::Log::DiagWarning("replay: the data folder already holds stored settings; the replay starts from them, "
                                 "not from the recorded ones, so it may play differently");
    return;
  }
  std::vector<platform::SettingsStore::Entry> entries;
  for (const auto& [key, value] : recorded) entries.push_back({key, value});
  if (!entries.empty()) store.SetInts(entries);
}

bool HoldsProject(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "project.json", ec);
}

}  // namespace

std::optional<std::filesystem::path> FindAssets(const GameOptions& options, const GameSetup& setup,
                                                std::vector<std::filesystem::path>* looked_in) {
  std::vector<std::filesystem::path> candidates;
  if (!options.assets_dir.empty()) {
    // Named on purpose: only that folder, so a test or a level maker never plays other assets.
    candidates.push_back(options.assets_dir);
  } else {
    const std::filesystem::path exe = platform::Folders::ExecutableFolder();
    if (!exe.empty()) {
      candidates.push_back(exe / "assets");
      // The prefix the program is installed in, wherever it was unpacked to.
      candidates.push_back((exe / ".." / "share" / setup.name).lexically_normal());
    }
    if (!setup.install_prefix.empty()) {
      std::filesystem::path configured = std::filesystem::path(setup.install_prefix) / "share" / setup.name;
      if (std::find(candidates.begin(), candidates.end(), configured) == candidates.end())
        candidates.push_back(configured);
    }
  }
  if (looked_in) *looked_in = candidates;
  for (const std::filesystem::path& c : candidates)
    if (HoldsProject(c)) return c;
  return std::nullopt;
}

int Main(int argc, const char* const* argv, const GameSetup& setup) {
  GameOptions options;
  if (auto code = ParseCommandLine(argc, argv, options, setup)) return *code;
  if (!options.replay.empty()) {
    // The options the recorded run was shaped by are given again, as if on this command line
    // (those it names itself stay as they are).
    std::vector<std::string> recorded;
    try {
      recorded = platform::Replay::Load(options.replay).Header().options;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
      return kExitBadStart;
    }
    if (!recorded.empty()) {
      std::vector<std::string> words(argv, argv + argc);
      const auto name_of = [](const std::string& w) { return w.substr(0, w.find('=')); };
      for (const std::string& w : recorded) {
        const bool named = std::any_of(words.begin() + 1, words.end(),
                                       [&](const std::string& given) { return name_of(given) == name_of(w); });
        if (!named) words.push_back(w);
      }
      std::vector<const char*> args;
      for (const std::string& w : words) args.push_back(w.c_str());
      options = GameOptions{};
      if (auto code = ParseCommandLine(static_cast<int>(args.size()), args.data(), options, setup)) return *code;
    }
  }
  return RunGame(options, setup);
}

int RunGame(const GameOptions& given, const GameSetup& setup) {
  using platform::Log;
#if defined(__EMSCRIPTEN__)
  // In a browser main() returns as soon as the page has the frame loop: the run's options (and
  // below its runtime) live as long as the page. Its folders are the packed assets and the
  // IndexedDB-backed data folder, and every committed write of the store is synced.
  static GameOptions page_options;
  page_options = given;
  if (page_options.data_dir.empty()) page_options.data_dir = platform::web::kDataFolder;
  if (page_options.assets_dir.empty()) page_options.assets_dir = platform::web::kAssetsFolder;
  GameOptions& options = page_options;
  platform::web::WebStorage::SyncAfterEveryCommit();
#else
  GameOptions own_options = given;
  GameOptions& options = own_options;
#endif
  if (options.check) {
    // The check plays nothing a player sees and nothing that differs between runs: headless, the
    // fixed step and seed the autoplay wins under, and a data folder of its own.
    options.headless = true;
    if (!options.fixed_dt) options.fixed_dt = 0.02;
    if (!options.seed) options.seed = 1;
  }
  std::vector<platform::LogSink*> added_sinks;
  struct SinkGuard {
    std::vector<platform::LogSink*>& sinks;
    ~SinkGuard() {
      for (platform::LogSink* s : sinks) Log::RemoveSink(*s);
    }
  } sink_guard{added_sinks};
  if (!options.log_file.empty()) {
    try {
      added_sinks.push_back(&Log::AddSink(std::make_unique<platform::FileLogSink>(options.log_file)));
      added_sinks.push_back(&Log::AddSink(std::make_unique<platform::StreamLogSink>(stderr)));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
      return kExitBadStart;
    }
  }
  // The last lines of the log go into a crash report; with a sink of its own the log would stop
  // going to stderr, so that one is added too.
  if (added_sinks.empty()) added_sinks.push_back(&Log::AddSink(std::make_unique<platform::StreamLogSink>(stderr)));
  auto& log_tail = static_cast<platform::LogTail&>(*added_sinks.emplace_back(&Log::AddSink(std::make_unique<platform::LogTail>())));
  RegisterFrameworkTypes();
  {
    static std::set<std::string> registered;
    if (setup.register_types && registered.insert(setup.name).second) setup.register_types();
  }
  CObjectPoolingSystem::KeepLogOn = options.keep_log;
  CDebugKeys::SetEnabled(options.debug_keys);  // every run says, so one in-process run never leaks it into the next

  std::vector<std::filesystem::path> looked_in;
  std::optional<std::filesystem::path> assets = FindAssets(options, setup, &looked_in);
  if (!assets) {
    // Running an empty world instead would look like a broken game: say where we looked.
    std::string where;
    for (const std::filesystem::path& p : looked_in) where += (where.empty() ? "'" : ", '") + p.string() + "'";
    if (!options.assets_dir.empty())
      std::fprintf(stderr, "%s: no assets at %s (no project.json there)\n", setup.name.c_str(), where.c_str());
    else
      std::fprintf(stderr, "%s: no assets found (looked for a project.json in %s); name the folder with --assets DIR\n",
                   setup.name.c_str(), where.c_str());
    return kExitBadStart;
  }

  std::unique_ptr<platform::FrameTimer> own_timer;  // outlives the world that calls it
  auto runtime = std::make_unique<Runtime>();
  Runtime& rt = *runtime;
  std::optional<platform::Replay> replay;
  if (!options.replay.empty()) {
    try {
      replay = platform::Replay::Load(options.replay);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
      return kExitBadStart;
    }
  }
  try {
    std::filesystem::path data_dir = options.data_dir;
    if (data_dir.empty() && (replay || options.check)) {
      // A replay or a check must not read or change the player's own stored settings.
      if (!rt.replay_data.Make(setup.name)) throw std::runtime_error("no temporary folder for the replay's data");
      data_dir = rt.replay_data.path;
    }
    if (data_dir.empty()) data_dir = platform::Folders::DefaultDataFolder(setup.name, setup.organization);
    rt.folders = std::make_unique<platform::Folders>(data_dir, *assets);
    // One game per data folder: a second one would keep its own total and overwrite the first's.
    rt.folder_lock = std::make_unique<platform::DataFolderLock>(rt.folders->Data());
    if (!rt.folder_lock->Held()) {
      std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), rt.folder_lock->Problem().c_str());
      return kExitBadStart;
    }
    if (!rt.folder_lock->Problem().empty()) Log::DiagWarning(rt.folder_lock->Problem());
    rt.settings = std::make_unique<platform::SettingsStore>(rt.folders->Data() / "settings.db");
    if (replay) StartFromRecordedSettings(*replay, *rt.settings);
    rt.resources = std::make_unique<platform::Resources>(rt.folders->Assets() / "Resources");
    rt.resources->AddSynthesisedSounds();
    RegisterMaterialFiles(*rt.resources);
    // Sprites by name come from the pictures under Resources/Textures.
    platform::Resources* resources = rt.resources.get();
    platform::ui::SpriteLibrary::SetLoader([resources](std::string_view name) -> std::shared_ptr<platform::ui::Sprite> {
      std::shared_ptr<platform::Texture> texture = resources->LoadTexture("Textures/" + std::string(name));
      return texture ? platform::ui::Sprite::FromTexture(*texture, std::string(name)) : nullptr;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
    return kExitBadStart;
  }
  // Crash reports go under the data folder; tell of those earlier runs left.
  platform::CrashReporter::Install(rt.folders->Data(), setup.name + " " + setup.version);
  platform::CrashReporter::SetLogTail(&log_tail);
  struct CrashGuard {
    ~CrashGuard() { platform::CrashReporter::Uninstall(); }
  } crash_guard;
  for (const std::filesystem::path& report : platform::CrashReporter::TakeUntoldReports(rt.folders->Data()))
    Log::DiagWarning("an earlier run crashed: its report is in '" + report.string() +
                     "' (report.txt says what happened; --replay " + (report / "replay.txt").string() + " plays it again)");
  rt.haptics = platform::Haptics::CreateForThisDevice();
  platform::Haptics::SetBackend(rt.haptics.get());

  Log::DiagInfo("assets: '" + rt.folders->AssetsText() + "'");
  try {
    rt.project = platform::ProjectSettings::Load(rt.folders->Assets());
  } catch (const std::exception& e) {
    // A broken project file is not something to play around: say what is wrong and stop.
    std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
    if (options.check) {
      std::printf("%s\ncheck: 1 problem, in the project file (nothing else can be checked without it)\n", e.what());
      return kExitFailed;
    }
    return kExitBadStart;
  }
  if (options.check) {
    const LevelCheck::Result result = LevelCheck::Run(rt.folders->Assets(), *rt.resources, rt.project);
    for (const std::string& problem : result.problems) std::printf("%s\n", problem.c_str());
    std::printf("%s\n", LevelCheck::Summary(result).c_str());
    std::fflush(stdout);
    if (!result.problems.empty()) return kExitFailed;
  }

  uint64_t seed = options.seed ? *options.seed
                               : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  platform::ScreenSize screen{options.screen_width, options.screen_height};
  if (replay) {
    const platform::ReplayHeader& h = replay->Header();
    if (h.program != setup.name || h.version != setup.version)
      Log::DiagWarning("replay: " + replay->FileName() + " was recorded by " + h.program + " " + h.version +
                       "; this is " + setup.name + " " + setup.version + ", so it may play differently");
    seed = h.seed;
    screen = h.screen;
    rt.player = std::make_unique<platform::ReplayPlayer>(std::move(*replay));
    replay.reset();
    Log::DiagInfo("replay: " + rt.player->GetReplay().FileName() + ", " +
                  std::to_string(rt.player->GetReplay().Frames().size()) + " frames");
  }

  // The recorder runs in every run: its ring is the replay a crash report carries.
  {
    platform::ReplayHeader header;
    header.program = setup.name;
    header.version = setup.version;
    header.seed = seed;
    header.screen = screen;
    header.options = options.replayed_words;
    header.settings = rt.settings->AllEntries();
    rt.recorder = std::make_unique<platform::ReplayRecorder>(std::move(header));
    platform::CrashReporter::SetReplaySource(rt.recorder.get());
    if (!options.record.empty()) {
      try {
        rt.recorder->StreamTo(options.record);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
        return kExitBadStart;
      }
      Log::DiagInfo("recording the run to '" + options.record + "'");
    }
  }

  std::unique_ptr<platform::Clock> clock;
  if (rt.player) {
    // In a window at the recorded pace; headless as fast as it goes.
    clock = rt.player->MakeClock(!options.headless);
  } else if (options.fixed_dt) {
    clock = std::make_unique<platform::FixedClock>(*options.fixed_dt);
  } else {
    clock = std::make_unique<platform::RealClock>();
  }
  rt.world = std::make_unique<platform::World>(rt.recorder->Wrap(std::move(clock)));
  platform::World& world = *rt.world;
  world.AddSystem(*rt.settings);  // takes in the store's reports between frames, flushes on a pause
  world.AddSystem(*rt.recorder);
  rt.crash_context = std::make_unique<CrashContextSystem>();
  world.AddSystem(*rt.crash_context);
  rt.error_card = std::make_unique<SceneErrorCard>();
  world.AddSystem(*rt.error_card);
#ifndef NDEBUG
  if (!options.debug_crash.empty()) {
    rt.crash_trigger = std::make_unique<DebugCrashTrigger>(options.debug_crash);
    world.AddSystem(*rt.crash_trigger);
    Log::DiagWarning("--debug-crash " + options.debug_crash + ": F12 crashes the game on purpose");
  }
#endif
  platform::Input::SetScreen(screen);
  platform::Time::SetFixedDeltaTime(rt.project.fixed_step);
  platform::Layers::SetNames(rt.project.layers);

  platform::Random::Seed(seed);
  Log::DiagInfo("random seed " + std::to_string(seed));
  platform::FrameTimer* timer = options.frame_timer;
  if (!timer && options.frame_stats) timer = (own_timer = std::make_unique<platform::FrameTimer>(60)).get();
  if (timer) world.AddSystem(*timer);

  rt.physics = std::make_unique<platform::PhysicsWorld>();
  {
    std::array<platform::LayerMask, 32> rows{};
    for (int i = 0; i < 32; ++i) rows[i] = rt.project.collision_masks[i];
    rt.physics->SetCollisionMatrix(rows);
  }
  world.AddSystem(*rt.physics);

  rt.audio = std::make_unique<platform::AudioSystem>(platform::AudioSystem::CreateBackend(
      options.headless ? platform::AudioBackendChoice::Null : platform::AudioBackendChoice::Auto));
  world.AddSystem(*rt.audio);

  platform::RenderSystemOptions render_options;
  render_options.title = setup.title;
  render_options.gles = options.gles;
  bool wants_pictures = !options.screenshot.empty() || options.draws_pictures;
  if (!wants_pictures && !options.input_script.empty()) wants_pictures = true;  // scripts may take screenshots
  if (options.headless) {
    render_options.backend = wants_pictures ? platform::RenderBackend::Offscreen : platform::RenderBackend::Null;
  }
  // Otherwise a window where the video driver has a display, else offscreen (the renderer asks SDL).
  if (options.screen_given) {
    // Drawn at the size asked for; the window shrinks to the display if it must.
    render_options.window_width = options.screen_width;
    render_options.window_height = options.screen_height;
  }
#if defined(__EMSCRIPTEN__)
  // The page's canvas, drawn at the size it is shown at.
  if (glm::ivec2 canvas = platform::web::WebCanvas::PixelSize(); canvas.x >= 16 && canvas.y >= 16) {
    render_options.window_width = canvas.x;
    render_options.window_height = canvas.y;
  }
#endif
  rt.renderer = platform::CreateRenderSystem(render_options);
  Log::DiagInfo("renderer: " + rt.renderer->Description());
  world.AddSystem(*rt.renderer);
  if (!options.screenshot.empty()) rt.renderer->ScheduleScreenshot(options.screenshot, options.screenshot_frame);

  rt.ui = std::make_unique<platform::ui::UiSystem>();
  rt.ui->Attach(world, rt.renderer.get());

  if (!options.input_script.empty()) {
    try {
      rt.script = std::make_unique<platform::InputScriptSystem>(platform::InputScript::Load(options.input_script));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", setup.name.c_str(), e.what());
      return kExitBadStart;
    }
    // Before the window's events, so a script and a player can share a run.
    world.AddSystem(*rt.script);
  }

  // The game's own systems go beside any script, before the window's events.
  rt.game = std::make_unique<GameRun>(options, world, *rt.renderer, *rt.resources, rt.folders->Assets());
  if (setup.start) {
    if (std::optional<int> code = setup.start(*rt.game)) return *code;
  }

  // Last: it stands in for every other input source of the frame.
  if (rt.player) world.AddSystem(*rt.player);
  // The check is done, unless the game plays on by itself (the autoplay plays every level).
  if (options.check && !rt.game->EndsByItself()) return kExitOk;

  if (!rt.game->BuildListSkipped()) {
    rt.loader = std::make_unique<platform::SceneLoader>(rt.folders->Assets(), rt.resources.get(), &rt.project);
    world.SetBuildList(rt.loader->BuildList(rt.project));
    if (options.show_touches) {
      // Over every scene: made once, kept across loads.
      try {
        world.KeepAcrossLoads(rt.loader->InstantiatePrefab(world, "prefabs/guidance/ShowTouches.json"));
      } catch (const std::exception& e) {
        Log::DiagError(std::string("--show-touches: ") + e.what());
      }
    }
    if (options.watch) {
      platform::Resources* resources = rt.resources.get();
      rt.watcher = std::make_unique<LevelWatcher>(rt.folders->Assets(), *rt.loader, *rt.resources, rt.project, [resources] {
        resources->ForgetFiles();
        RegisterMaterialFiles(*resources);
      });
      world.AddSystem(*rt.watcher);
    }
    if (world.SceneCount() == 0) Log::DiagInfo("the build list is empty: running an empty world");
    else world.LoadScene(0);
  }

  long long frames = options.frames;
#if defined(__EMSCRIPTEN__)
  // The browser steps the world once per animation frame; the page being hidden pauses it.
  platform::web::WebLoop::SetOnHide([] { platform::web::WebStorage::SyncNow(); });
  Runtime* kept = runtime.release();
  platform::web::WebLoop::Run(world, frames, [kept](int) {
    kept->renderer->Finish();
    Log::DiagInfo("ran " + std::to_string(platform::Time::FrameCount() + 1) + " frames, game time " +
                  platform::NumberText(platform::Time::Now()) + " s");
  });
  return kExitOk;
#endif
  if (frames < 0 && options.headless && !rt.script && !rt.player && !rt.game->EndsByItself()) {
    Log::DiagInfo("headless with no --frames and no input script: running 600 frames");
    frames = 600;
  }
  if (frames < 0 && options.headless && rt.script) {
    // Headless and unbounded: the script is the whole run; stop the frame after its last action.
    while (!world.QuitRequested()) {
      world.Step();
      if (rt.script->Exhausted() && !rt.renderer->ScreenshotsPending()) break;
    }
  } else {
    world.Run(frames);
  }
  rt.renderer->Finish();
  rt.recorder->FinishStream(rt.recorder->FramesRecorded());
  if (own_timer)
    std::printf("frames: %zu timed (after the first 60), median %.2f ms, 90th percentile %.2f ms\n", own_timer->Count(),
                own_timer->MedianSeconds() * 1e3, own_timer->PercentileSeconds(0.9) * 1e3);
  Log::DiagInfo("ran " + std::to_string(rt.recorder->FramesRecorded()) + " frames, game time " +
                platform::NumberText(platform::Time::Now()) + " s");
  return world.QuitCode();
}

}  // namespace game
