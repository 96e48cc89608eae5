#pragma once
// A real world for the disc game, built in code: physics, the application object with the game
// manager, the disc game's interface and the user data, a perspective main camera behind and above
// the course, the aim net, the pool, haptics that record their pulses, and one or more levels made
// of a level object and its processor, a ground, an aiming plane, spawn points, waypoints, a camera
// rig and a goal post. Pointer input goes through platform::Input's queue in screen pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/CGameManagerBase.h"
#include "app/CProductSpecificGameManager.h"
#include "app/CProductSpecificItemTags.h"
#include "app/CUserPersistentData.h"
#include "app/RegisterApp.h"
#include "disc/CDisc.h"
#include "disc/CDiscLevelProcessor.h"
#include "disc/CDiscLogicController.h"
#include "disc/CGenericGameObjectContainer.h"
#include "disc/CGoalPost.h"
#include "disc/CLineRenderer.h"
#include "disc/CNetController.h"
#include "disc/CProductSpecificLevelObject.h"
#include "disc/CVelocityController.h"
#include "disc/RegisterDisc.h"
#include "foundation/CSOA.h"
#include "foundation/CSubjectCreator.h"
#include "foundation/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "services/CVibrationManager.h"
#include "services/IVibrationImplementor.h"
#include "ui/CHealthUI.h"
#include "ui/CProductSpecificGamePlayUI.h"
#include "platform/audio/AudioSource.h"
#include "ui/RegisterDiscUiTypes.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace disctest {

// Seconds per step of the fixed clock, so 50 steps make one simulated second.
constexpr float kFrame = 0.02f;
constexpr int kDiscLayer = 17;
constexpr int kAimLayer = 14;
constexpr int kPutBackLayer = 13;
constexpr int kWallLayer = 20;
// Half of the template cylinder's 0.2 height, with the ground at y = 0. The aiming plane lies at
// the same height, so aim points and disc centres share one y.
constexpr float kDiscY = 0.1f;  // centre of a disc resting on the ground

// Records every pulse handed to the haptics back-end.
class RecordingVibration : public platform::Component, public IVibrationImplementor {
  DP_COMPONENT(RecordingVibration)
  std::vector<EHapticTypes> pulses;
  void Haptic(EHapticTypes type) override { pulses.push_back(type); }
  // The comparison adds 1 for a match and 0 otherwise; a type that never pulsed gives 0. Pulses
  // accumulate for the life of the world, so compare counts before and after an action to isolate
  // it.
  int Count(EHapticTypes type) const {
    int n = 0;
    for (EHapticTypes t : pulses) n += t == type;
    return n;
  }
};

// How a disc slides. The default is the game's tuned feel; Frictionless makes velocities exact.
struct DiscFeel {
  // Friction goes to both the disc and the ground, bounciness to the disc alone, since AddLevel
  // gives the ground a bounciness of 0.
  float friction = 0.3f;
  float drag = 1.0f;
  float angular_drag = 2.0f;
  float bounciness = 0.5f;
  // Bounciness is zeroed along with friction and both drags, so a test about rebounds needs its
  // own DiscFeel.
  static DiscFeel Frictionless() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

struct LevelPlan {
  std::string name = "Level01";
  // With a disc radius of 0.45, discs centred on the second and third points, 2 m apart, leave a
  // gap of 1.1 m between their edges.
  std::vector<glm::vec3> spawn_points{{0.0f, kDiscY, 0.0f}, {-1.0f, kDiscY, 3.0f}, {1.0f, kDiscY, 3.0f}};
  std::vector<glm::vec3> waypoints{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}};
  // Half of the 0.5 height, so the default post stands on the ground. Its z range of 29.5 to 30.5
  // lies within the default ground, which ends at z = 35; a shorter ground_length needs a nearer
  // post.
  glm::vec3 goal_post{0.0f, 0.25f, 30.0f};
  glm::vec3 goal_post_size{3.0f, 0.5f, 1.0f};
  float ground_length = 40.0f;  // metres along z, starting 5 m behind the origin
  float ground_width = 12.0f;
  bool bonus = false;
  // When false, the finished level stays inactive until ShowAndStart or the test activates it,
  // which is how several levels can be added with one in play.
  bool active = true;
  // Adds level data (coins, walls, bombs...) under the level root before it comes to life.
  std::function<void(platform::World&, platform::SceneObject& root)> extra;
};

// A level whose other discs stand far ahead, so a throw never touches them.
inline LevelPlan OpenLevel() {
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-1.0f, kDiscY, 14.0f}, {1.0f, kDiscY, 14.0f}};
  return plan;
}

class DiscWorld {
 public:
  explicit DiscWorld(DiscFeel feel = {}, uint64_t seed = 7) : world_(std::make_unique<platform::FixedClock>(kFrame)) {
    CObjectPoolingSystem::KeepLogOn = true;
    RegisterAppTypes();
    RegisterDiscTypes();
    RegisterDiscUiTypes();
    // The shared registries are emptied before anything is built, so that nothing left by an
    // earlier test can be found by the new objects.
    CSOA::Reset();
    platform::Input::Reset();
    // Must match the coordinate space of the pointer events: Screen() yields pixels, and the
    // camera's projection is used for a portrait screen of 1080 by 1920.
    platform::Input::SetScreen({1080, 1920});
    platform::Random::Seed(seed);
    platform::Layers::Reset();
    platform::Layers::SetName(kDiscLayer, "Disc");
    platform::Layers::SetName(kAimLayer, "AimPlane");
    platform::Layers::SetName(kPutBackLayer, "PutBack");
    platform::Layers::SetName(kWallLayer, "WallLayer");
    world_.AddSystem(physics_);
    physics_.SetLayerCollision(kDiscLayer, kAimLayer, false);
    // Switches off collisions between the put-back layer and all 32 layers, its own included, so
    // an object moved there touches nothing.
    for (int l = 0; l < 32; ++l) physics_.SetLayerCollision(kPutBackLayer, l, false);
    // Has to come before BuildCommon, which copies friction, drag and bounciness into the disc
    // template. Changing feel_ later would alter the ground of new levels but not the template.
    feel_ = feel;
    BuildCommon();
  }
  // The members are destroyed after this body, so the shared registries and input are reset while
  // the world's objects still exist.
  ~DiscWorld() {
    world_.RemoveSystem(physics_);
    CSOA::Reset();
    platform::Input::Reset();
    CObjectPoolingSystem::KeepLogOn = false;
  }

  platform::World& World() { return world_; }
  platform::PhysicsWorld& Physics() { return physics_; }
  platform::MemoryLogSink& Log() { return log_.Sink(); }
  CProductSpecificGameManager& GM() { return *gm_; }
  CProductSpecificGamePlayUI& UI() { return *ui_; }
  CHealthUI& Health() { return *health_; }
  CNetController& Net() { return *net_; }
  RecordingVibration& Haptics() { return *haptics_; }
  platform::Camera& Cam() { return *cam_; }
  CUserPersistentData& UserData() { return *user_data_; }
  platform::SceneObject& DiscTemplate() { return *disc_template_; }

  // ---- Levels ----
  CProductSpecificLevelObject& AddLevel(const LevelPlan& plan) {
    platform::World& w = world_;
    platform::SceneObject& root = w.CreateObject(plan.name);
    root.SetActive(false);
    root.SetTag("Level");
    auto& level_object = root.AddComponent<CProductSpecificLevelObject>();
    auto& processor = root.AddComponent<CDiscLevelProcessor>();
    auto& container = root.AddComponent<CGenericGameObjectContainer>();
    CGameObjectContainerEntries entries;
    entries.Key = 0;
    entries.Variations.resize(1);
    entries.Variations[0].Prefab = disc_template_;
    container.GameObjects.push_back(entries);
    processor.DiscPrefabs = &container;
    processor.CameraTargetVirtualPrefab = camera_target_template_;
    processor.IsBonusLevel = plan.bonus;

    platform::SceneObject& ground = w.CreateObject("Ground", &root);
    ground.SetTag(CProductSpecificItemTags::Ground);
    ground.GetTransform().SetLocalPosition({0.0f, 0.0f, plan.ground_length * 0.5f - 5.0f});
    auto& plane = ground.AddComponent<platform::PlaneCollider>();
    plane.SetSize({plan.ground_width, plan.ground_length});
    plane.SetMaterial({feel_.friction, 0.0f});

    platform::SceneObject& aim = w.CreateObject("AimPlane", &root);
    aim.SetLayer(kAimLayer);
    aim.GetTransform().SetLocalPosition({0.0f, kDiscY, plan.ground_length * 0.5f - 5.0f});
    aim.AddComponent<platform::PlaneCollider>().SetSize({plan.ground_width * 4.0f, plan.ground_length * 4.0f});

    for (size_t i = 0; i < plan.spawn_points.size(); ++i) {
      platform::SceneObject& s = w.CreateObject("Spawn" + std::to_string(i), &root);
      s.SetTag(CProductSpecificItemTags::DiscSpawnPoint);
      s.GetTransform().SetLocalPosition(plan.spawn_points[i]);
    }
    for (size_t i = 0; i < plan.waypoints.size(); ++i) {
      platform::SceneObject& p = w.CreateObject("WayPoint" + std::to_string(i), &root);
      p.GetTransform().SetLocalPosition(plan.waypoints[i]);
      processor.WayPointGameObjects.emplace_back(&p);
    }
    platform::SceneObject& rig = w.CreateObject("CMCamera", &root);
    rig.SetTag(CItemTags::CMCamera);
    rig.AddComponent<platform::ShotSelector>();
    platform::SceneObject& vcam = w.CreateObject("VirtualCamera", &rig);
    // As the shipped rig: undamped, the processor's target glides.
    auto& virtual_camera = vcam.AddComponent<platform::VirtualCamera>();
    virtual_camera.PositionDamping = glm::vec3(0.0f);
    virtual_camera.LookAtDamping = 0.0f;
    vcam.AddComponent<platform::FollowOffset>().Offset = {0.0f, 9.0f, -6.0f};

    platform::SceneObject& goal = w.CreateObject("GoalPost", &root);
    goal.SetTag(CProductSpecificItemTags::GoalPost);
    goal.GetTransform().SetLocalPosition(plan.goal_post);
    auto& goal_box = goal.AddComponent<platform::BoxCollider>();
    goal_box.SetSize(plan.goal_post_size);
    goal_box.SetTrigger(true);

    if (plan.extra) plan.extra(w, root);
    root.SetActive(plan.active);
    return level_object;
  }

  // Discovery, showing and start, as the level manager and the application do them.
  void ShowAndStart(CProductSpecificLevelObject& level) {
    level.LoadLevelObjects();
    level.DisposeAllLevelSpecificGarbage();
    level.MakeActive(*gm_);
    level.GetSceneObject().SetActive(true);
    gm_->StartLevel();
    Step(2);  // Init, then the first running frame
  }

  // ---- Frames and input ----
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Step();
  }
  // Steps until `done` holds (at most `limit` frames); whether it came to hold.
  bool StepUntil(const std::function<bool()>& done, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Projects with the camera as it stands now and drops the depth. If the camera has moved since
  // the last frame, the same world point gives a different pixel, so points are converted just
  // before they are queued.
  glm::vec2 Screen(glm::vec3 world) const {
    const glm::vec3 s = cam_->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The step after queueing matters: it delivers the press in a frame of its own, before a drag or
  // release can follow.
  void Press(glm::vec3 world_point) {
    platform::Input::QueuePress(Screen(world_point));
    Step();
  }
  void Drag(glm::vec3 world_point_on_aim_plane) {
    platform::Input::QueueMove(Screen(world_point_on_aim_plane));
    Step();
  }
  void Release() {
    platform::Input::QueueRelease();
    Step();
  }
  // Press on `disc`, drag so the pointer's ray meets the aiming plane at disc + pull, release.
  void Flick(platform::SceneObject& disc, glm::vec3 pull) {
    const glm::vec3 p = disc.GetTransform().Position();
    Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
    Drag({p.x + pull.x, kDiscY, p.z + pull.z});
    Release();
  }

  // These accessors dereference straight away, so call them once the level object holds its
  // processor and the discs have been spawned.
  CDiscLevelProcessor& Processor(CProductSpecificLevelObject& level) { return *level.LevelProcessor; }
  platform::SceneObject& Disc(CProductSpecificLevelObject& level, size_t i) {
    return *(*level.LevelProcessor->DiscGameObjects)[i];
  }
  CDiscLogicController& Referee(CProductSpecificLevelObject& level) { return *level.LevelProcessor->DiscLogicController; }
  // Steps until the referee has settled the current throw (the disc idle again).
  bool SettleThrow(CProductSpecificLevelObject& level, int limit = 600) {
    // One frame runs before the first check, since states still idle from before the throw would
    // otherwise count as settled.
    Step();
    return StepUntil(
        [&] {
          CDiscLogicController& r = Referee(level);
          platform::SceneObject* d = r.SelectedDiscGameObject.Get();
          // Both the disc and the referee must be idle, and having no selected disc counts as not
          // settled. False means the limit ran out, by default after 601 frames or about 12
          // seconds.
          return d && d->GetComponent<CDisc>()->CurrentDiscState == EDiscState::Idle &&
                 r.SelectedDiscState == EDiscState::Idle;
        },
        limit);
  }

  // A static wall on the wall layer.
  static platform::SceneObject& AddWall(platform::World& w, platform::SceneObject* parent, glm::vec3 center,
                                        glm::vec3 size, float bounciness = 0.6f) {
    platform::SceneObject& o = w.CreateObject("Wall", parent);
    o.SetLayer(kWallLayer);
    o.SetTag(CProductSpecificItemTags::Wall);
    o.GetTransform().SetPosition(center);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetMaterial({0.1f, bounciness});
    return o;
  }
  // A trigger on the course with a tag (coins, health bonuses).
  static platform::SceneObject& AddPickup(platform::World& w, platform::SceneObject* parent, const char* tag,
                                          glm::vec3 center) {
    platform::SceneObject& o = w.CreateObject(tag, parent);
    o.SetTag(tag);
    o.GetTransform().SetPosition(center);
    auto& s = o.AddComponent<platform::SphereCollider>();
    s.SetRadius(0.25f);
    s.SetTrigger(true);
    return o;
  }

 private:
  void BuildCommon() {
    platform::World& w = world_;
    w.CreateObject("Bus").AddComponent<CSubjectCreator>();

    platform::SceneObject& vib = w.CreateObject("Vibration");
    vib.SetActive(false);
    haptics_ = &vib.AddComponent<RecordingVibration>();
    vib.AddComponent<CVibrationManager>().VibrationImplemtorMono = haptics_;
    vib.SetActive(true);

    w.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();

    // The aim net's three lines.
    platform::SceneObject& net = w.CreateObject("Net");
    net.SetActive(false);
    net_ = &net.AddComponent<CNetController>();
    auto line = [&](const char* name) {
      platform::SceneObject& o = w.CreateObject(name, &net);
      auto& element = o.AddComponent<platform::LineRenderer>();
      auto& l = o.AddComponent<CLineRenderer>();
      l.RenderElement = &element;
      return &l;
    };
    net_->TargetLineRenderer = line("TargetLine");
    net_->AimLineRenderer = line("AimLine");
    net_->ForceLineRenderer = line("ForceLine");
    net_->StopMarkerRenderer = line("StopMarker");
    net.SetActive(true);

    // Templates the game clones.
    disc_template_ = &w.CreateTemplate("Disc");
    disc_template_->SetTag(CProductSpecificItemTags::Disc);
    disc_template_->SetLayer(kDiscLayer);
    auto& body = disc_template_->AddComponent<platform::RigidBody>();
    body.SetDrag(feel_.drag);
    body.SetAngularDrag(feel_.angular_drag);
    body.SetFreezeRotation(true, false, true);
    auto& cylinder = disc_template_->AddComponent<platform::CylinderCollider>();
    cylinder.SetRadius(0.45f);
    cylinder.SetHeight(0.2f);
    cylinder.SetMaterial({feel_.friction, feel_.bounciness});
    disc_template_->AddComponent<CDisc>();
    disc_template_->AddComponent<CVelocityController>();
    camera_target_template_ = &w.CreateTemplate("CameraTarget");

    // The application object: game manager, interface and user data, the camera below it.
    platform::SceneObject& app = w.CreateObject("App");
    app.SetActive(false);
    platform::SceneObject& cam = w.CreateObject("Main Camera", &app);
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0.0f, 9.0f, -6.0f});
    cam.GetTransform().LookAt({0.0f, 0.0f, 3.0f});
    cam_ = &cam.AddComponent<platform::Camera>();
    cam.AddComponent<platform::AudioSource>();  // the interface's sounds play here
    gm_ = &app.AddComponent<CProductSpecificGameManager>();
    ui_ = &app.AddComponent<CProductSpecificGamePlayUI>();
    user_data_ = &app.AddComponent<CUserPersistentData>();
    BuildInterface(w);
    app.SetActive(true);
  }

  void BuildInterface(platform::World& w) {
    platform::SceneObject& canvas = w.CreateObject("Canvas");
    // Returns the text component, while `message` below returns the object, since the interface
    // holds its banners as objects that also carry a clip player.
    auto text = [&](const char* name, glm::vec3 pos = {0, 0, 0}) -> platform::ui::Text& {
      platform::SceneObject& o = w.CreateObject(name, &canvas);
      o.GetTransform().SetPosition(pos);
      return o.AddComponent<platform::ui::Text>();
    };
    auto message = [&](const char* name) {
      platform::SceneObject& o = w.CreateObject(name, &canvas);
      o.AddComponent<platform::ui::Text>();
      o.AddComponent<platform::ui::ClipPlayer>();
      return &o;
    };
    ui_->LevelText = &text("Level");
    ui_->CollectedCoinsText = &text("Coins", {900, 1800, 0});
    platform::ui::Text& label = text("RewardLabel");
    // The reward label starts hidden, unlike the level and coin texts.
    label.GetSceneObject().SetActive(false);
    ui_->RewardText = &label;
    platform::SceneObject& dest = w.CreateObject("CoinCounter", &canvas);
    // The same place as the coins text, near one corner of the 1080 by 1920 screen, so rewards
    // have a destination that differs from the canvas origin.
    dest.GetTransform().SetPosition({900, 1800, 0});
    dest.AddComponent<platform::ui::ClipPlayer>();
    ui_->RewardDestination = &dest;
    ui_->PassAchivementObject = message("PassBanner");
    ui_->MissedShotObject = message("MissedShot");
    ui_->FailReasonObject = message("FailReason");
    ui_->AchivementObject = message("Banner");
    ui_->PanalGameEndWithFail = &w.CreateObject("FailPanel", &canvas);
    ui_->PanalGameEndWithSuccess = &w.CreateObject("WinPanel", &canvas);
    platform::SceneObject& health = w.CreateObject("Health", &canvas);
    health_ = &health.AddComponent<CHealthUI>();
    health_->HealthText = &health.AddComponent<platform::ui::Text>();
    ui_->HealthUI = health_;
  }

  // Declared first, so it captures logging from the construction of the members below and is
  // destroyed after them.
  platform::ScopedLogCapture log_;
  // Declared before world_, so the physics system outlives the world that steps it.
  platform::PhysicsWorld physics_;
  platform::World world_;
  DiscFeel feel_;
  // The pointers from here on are borrowed: the world owns the objects and components, and
  // BuildCommon fills these in before the constructor returns, so the reference accessors need no
  // null check.
  CProductSpecificGameManager* gm_ = nullptr;
  CProductSpecificGamePlayUI* ui_ = nullptr;
  CUserPersistentData* user_data_ = nullptr;
  CHealthUI* health_ = nullptr;
  CNetController* net_ = nullptr;
  RecordingVibration* haptics_ = nullptr;
  platform::Camera* cam_ = nullptr;
  platform::SceneObject* disc_template_ = nullptr;
  platform::SceneObject* camera_target_template_ = nullptr;
};

}  // namespace disctest
