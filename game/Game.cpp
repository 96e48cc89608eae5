#include "game/Game.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/RegisterApp.h"
#include "debug/RegisterDebugTypes.h"
#include "disc/RegisterDisc.h"
#include "game/SandboxPath.h"
#include "game/autoplay/Autoplay.h"
#include "foundation/Register.h"
#include "guidance/RegisterGuidanceTypes.h"
#include "motion/RegisterMotionTypes.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Haptics.h"
#include "platform/path/PathTypes.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FlickSandbox.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScriptVerbs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiSystem.h"
#include "services/RegisterServiceTypes.h"
#include "ui/RegisterDiscUiTypes.h"
#include "ui/RegisterResultWidgetTypes.h"
#include "ui/anim/RegisterAnimTypes.h"
#include "util/CObjectPoolingSystem.h"
#include "util/RegisterUtilTypes.h"

namespace game {

// Returns nothing when the game should go on, and otherwise the exit code to end the process with.
// `out` may be partly filled in that second case.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& out) {
  CLI::App app{"Disc Pass: flick the disc between the other two."};
  app.add_flag("--headless", out.headless, "Run without a window or audio device");
  app.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  // The range keeps a frame between a tenth of a millisecond and one second, so a step of zero or
  // below is refused here.
  app.add_option("--fixed-dt", out.fixed_dt, "Simulate every clock with S seconds per frame (deterministic)")
      ->check(CLI::Range(1e-4, 1.0));
  app.add_option("--seed", out.seed, "Seed of the random generator (default: from the clock)");
  std::string screen;
  app.add_option("--screen", screen, "The game's screen in pixels, WxH (default 1080x1920)");
  app.add_option("--data-dir", out.data_dir, "Where stored settings and analytics are written");
  app.add_option("--assets", out.assets_dir, "The assets folder");
  app.add_option("--log-file", out.log_file, "Also write the log to FILE");
  app.add_option("--input-script", out.input_script, "Play scripted input from FILE")->check(CLI::ExistingFile);
  app.add_flag("--sandbox", out.sandbox, "A ground, walls and three discs to flick with the mouse (tuning)");
  app.add_flag("--keep-log", out.keep_log, "Keep the game's log on (the pooling system switches it off)");
  app.add_option("--screenshot", out.screenshot, "Write a PNG of one frame to FILE");
  app.add_option("--screenshot-frame", out.screenshot_frame, "The frame --screenshot takes (default 1)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--autoplay", out.autoplay,
               "Play every level through pointer input, print one line per level and a summary, then quit");
  app.add_option("--autoplay-overview", out.autoplay_overview,
                 "With the autoplay: picture every level from above into DIR (LevelNN.png) instead of playing");
  try {
    app.parse(argc, argv);
    // Checked inside the try block, so a bad size is reported in the same way as the library's own
    // errors.
    if (!screen.empty()) {
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // The fourth conversion catches trailing text: "1080x1920" converts 3 items, "1080" only 1,
      // and "1080x1920p" converts 4 and is refused. The separator is read as a character so that
      // both x and X pass.
      if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        throw CLI::ValidationError("--screen", "'" + screen + "' is not WxH with sizes from 16 to 16384, e.g. 1080x1920");
      out.screen_width = w;
      out.screen_height = h;
    }
  } catch (const CLI::ParseError& e) {
    // CLI11 also delivers --help as a ParseError. exit() prints the help or the error text and
    // returns the matching code, which is 0 for help.
    return app.exit(e);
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
  // Shared, so the material registry is handed a share of its own and does not depend on this
  // wrapper object.
  std::shared_ptr<platform::Material> material = std::make_shared<platform::Material>();
  template <class V>
  void Visit(V& v) {
    // Passes the visitor straight on, so the file's "fields" are the material's own, with no level
    // in between.
    material->Visit(v);
  }
};

// Works in two passes: it first collects the matching paths, then loads them in sorted order. A
// missing Resources folder is no error and registers nothing.
void RegisterMaterialFiles(platform::Resources& resources) {
  const std::filesystem::path root = resources.Folder();
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return;
  std::vector<std::string> paths;
  // Uses the error_code forms, so a folder that cannot be read ends the walk without an exception;
  // the paths found until then are still registered.
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    // Looks at the direct parent folder only: Disc/Materials/DiscRed.json is taken,
    // Disc/Materials/Old/DiscRed.json is not.
    if (p.extension() != ".json" || p.parent_path().filename() != "Materials") continue;
    // The key is relative to the Resources folder, without extension, and generic_string gives it
    // forward slashes on any platform.
    paths.push_back(std::filesystem::relative(p, root, ec).replace_extension().generic_string());
  }
  // Directory order is unspecified; sorting makes the order of loading and of log messages the
  // same on each machine.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    // A file that does not parse is reported by the loader and its key stays unknown; renderers
    // that name it then draw with their default and say so.
    platform::Object* loaded = resources.Load(path);
    // A failed load is null, which the cast passes through as null, so it falls past both branches
    // without a second message.
    if (auto* file = dynamic_cast<MaterialFile*>(loaded)) {
      // The name is the last part of the path, "DiscRed", while the registry key on the next line
      // is the whole path.
      file->material->SetName(std::filesystem::path(path).filename().string());
      platform::Materials::Add(path, file->material);
    } else if (loaded != nullptr) {
      platform::Log::DiagError("resource '" + path +
                               "' is not a material file (a JSON object of \"type\": \"Material\"); ignored");
    }
  }
}

}  // namespace

void RegisterAllTypes() {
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
  RegisterDiscTypes();
  RegisterDiscUiTypes();
  platform::RegisterPathTypes();
}

namespace {

// Everything one run owns, in the order it is made; torn down in reverse after the world has
// destroyed its objects with every system still attached.
struct Runtime {
  std::unique_ptr<platform::Folders> folders;
  std::unique_ptr<platform::SettingsStore> settings;
  std::unique_ptr<platform::Resources> resources;
  std::unique_ptr<platform::HapticsBackend> haptics;
  platform::ProjectSettings project;
  std::unique_ptr<platform::SceneLoader> loader;
  std::unique_ptr<platform::World> world;
  std::unique_ptr<platform::PhysicsWorld> physics;
  std::unique_ptr<platform::AudioSystem> audio;
  std::unique_ptr<platform::RenderSystem> renderer;
  std::unique_ptr<platform::ui::UiSystem> ui;
  std::unique_ptr<platform::InputScriptSystem> script;
  std::unique_ptr<AutoplaySystem> autoplay;

  // The body releases the systems in a chosen order; the members it does not touch (loader,
  // haptics, resources, settings, folders) go afterwards, in reverse order of declaration. The
  // null checks matter because an early return from RunGame can leave later members unset.
  ~Runtime() {
    if (world) world->Shutdown();
    // The UI was attached with a pointer to the renderer, so it goes while the renderer still
    // exists.
    ui.reset();
    // Taken out of the world before being destroyed, since the world itself lives on until further
    // down.
    if (world && renderer) world->RemoveSystem(*renderer);
    if (world && autoplay) world->RemoveSystem(*autoplay);
    autoplay.reset();
    script.reset();
    renderer.reset();
    audio.reset();
    physics.reset();
    world.reset();
    // The backend is a bare pointer into rt.haptics, and the sprite loader holds one into
    // rt.resources. Both are cleared here because those members are destroyed right after this
    // body.
    platform::Haptics::SetBackend(nullptr);
    platform::ui::SpriteLibrary::SetLoader(nullptr);
  }
};

}  // namespace

int RunGame(const GameOptions& options) {
  using platform::Log;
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
      std::fprintf(stderr, "discpass: %s\n", e.what());
      return 2;
    }
  }
  RegisterAllTypes();
  CObjectPoolingSystem::KeepLogOn = options.keep_log;

  Runtime rt;
  try {
    rt.folders = std::make_unique<platform::Folders>(options.data_dir, options.assets_dir);
    rt.settings = std::make_unique<platform::SettingsStore>(rt.folders->Data() / "settings.db");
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
    std::fprintf(stderr, "discpass: %s\n", e.what());
    return 2;
  }
  rt.haptics = platform::Haptics::CreateForThisDevice();
  platform::Haptics::SetBackend(rt.haptics.get());

  bool have_project = std::filesystem::exists(rt.folders->Assets() / "project.json");
  if (have_project) {
    try {
      rt.project = platform::ProjectSettings::Load(rt.folders->Assets());
    } catch (const std::exception& e) {
      // A broken project file is not something to play around: say what is wrong and stop.
      std::fprintf(stderr, "discpass: %s\n", e.what());
      return 2;
    }
  } else {
    Log::DiagWarning("no project file at '" + (rt.folders->Assets() / "project.json").string() +
                     "': running an empty world");
  }

  std::unique_ptr<platform::Clock> clock;
  if (options.fixed_dt) {
    clock = std::make_unique<platform::FixedClock>(*options.fixed_dt);
  } else {
    clock = std::make_unique<platform::RealClock>();
  }
  rt.world = std::make_unique<platform::World>(std::move(clock));
  platform::World& world = *rt.world;
  platform::Input::SetScreen({options.screen_width, options.screen_height});
  platform::Time::SetFixedDeltaTime(rt.project.fixed_step);
  platform::Layers::SetNames(rt.project.layers);

  uint64_t seed = options.seed ? *options.seed
                               : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  platform::Random::Seed(seed);
  Log::DiagInfo("random seed " + std::to_string(seed));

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
  bool wants_pictures = !options.screenshot.empty();
  if (!wants_pictures && !options.input_script.empty()) wants_pictures = true;  // scripts may take screenshots
  if (!options.autoplay_overview.empty()) wants_pictures = true;
  if (options.headless) {
    render_options.backend = wants_pictures ? platform::RenderBackend::Offscreen : platform::RenderBackend::Null;
  } else if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    Log::DiagInfo("no display: rendering offscreen");
    render_options.backend = platform::RenderBackend::Offscreen;
  }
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
      std::fprintf(stderr, "discpass: %s\n", e.what());
      return 2;
    }
    // Before the window's events, so a script and a player can share a run.
    world.AddSystem(*rt.script);
  }

  if (options.autoplay || !options.autoplay_overview.empty()) {
    // Beside any script, before the window's events: its input reaches the frame like a finger's.
    AutoplayOptions autoplay_options;
    autoplay_options.overview_dir = options.autoplay_overview;
    if (!autoplay_options.overview_dir.empty()) std::filesystem::create_directories(autoplay_options.overview_dir);
    rt.autoplay = std::make_unique<AutoplaySystem>(autoplay_options);
    world.AddSystem(*rt.autoplay);
  }

  if (options.sandbox) {
    platform::BuildFlickSandbox(world);
    AddSandboxPath(world);
    Log::DiagInfo("physics sandbox: drag a disc back and release to flick it");
  } else if (have_project) {
    rt.loader = std::make_unique<platform::SceneLoader>(rt.folders->Assets(), rt.resources.get(), &rt.project);
    world.SetBuildList(rt.loader->BuildList(rt.project));
  }
  if (options.sandbox) {
  } else if (world.SceneCount() == 0) {
    Log::DiagInfo("the build list is empty: running an empty world");
  } else {
    world.LoadScene(0);
  }

  long long frames = options.frames;
  if (frames < 0 && options.headless && !rt.script && !rt.autoplay) {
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
  Log::DiagInfo("ran " + std::to_string(platform::Time::FrameCount() + 1) + " frames, game time " +
                platform::NumberText(platform::Time::Now()) + " s");
  return world.QuitCode();
}

}  // namespace game
