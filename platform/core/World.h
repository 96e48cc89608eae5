#pragma once
// The world: owns every scene object, runs the frame loop, the routine scheduler and scene loads.
//
// One frame, in order:
//   clock advance -> pending scene load -> start phase -> fixed steps (FixedUpdate, then each
//   system's simulation and callbacks) -> input snapshot -> Update -> routines -> LateUpdate ->
//   render -> end-of-frame destroys
// Systems (physics, renderer, audio...) plug into the loop through FrameSystem.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace platform {

class World;

// A part of the engine that takes a turn in every frame. All hooks are optional.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // After every FixedUpdate of a step: integrate `dt` seconds and report contacts.
  virtual void FixedStep(World&, float dt) { (void)dt; }
  // At the input phase, before the input snapshot (window events, scripted input).
  virtual void BeforeInput(World&) {}
  // After the input snapshot, before Update (pointer routing of the interface).
  virtual void AfterInput(World&) {}
  // After LateUpdate.
  virtual void Render(World&) {}
  // At the end of every frame, after destroys.
  virtual void EndFrame(World&) {}
  // An object is about to be freed (its components are gone from the world).
  virtual void ObjectDestroyed(World&, SceneObject&) {}
  // A component is about to be freed.
  virtual void ComponentDestroyed(World&, Component&) {}
  // A scene was unloaded and the next one is about to be built.
  virtual void SceneUnloaded(World&) {}
  // The app lost the focus or is going to the background (where a phone may kill it): play is
  // paused; anything to be kept must reach the disk now.
  virtual void Suspended(World&) {}
  // The player is back.
  virtual void Resumed(World&) {}
  // The scene's build failed (`what` says why); the world holds only the kept objects.
  virtual void SceneLoadFailed(World&, const std::string& scene, const std::string& what) {
    (void)scene;
    (void)what;
  }
};

// One entry of the build list: a name and what builds the scene's objects.
struct SceneEntry {
  std::string name;
  // Creates the scene's objects; creation hooks run once it returns. Throwing aborts the load
  // and leaves an empty scene (with the kept objects).
  std::function<void(World&)> build;
};

class World {
 public:
  // A fixed clock of 1/60 s per frame unless one is given.
  explicit World(std::unique_ptr<Clock> clock = nullptr);
  // A world that only holds objects built to be looked at (the level check; --watch checking an
  // edit while the game runs): it leaves the game's clocks, input and current world alone.
  struct Scratch {};
  explicit World(Scratch);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game runs in (the last one constructed and still alive).
  static World* Current();

  // Destroys every object (hooks run, systems told) while the systems are still there, then
  // forgets the systems. The game calls it before tearing its systems down; the destructor alone
  // forgets the systems first, as they may already be gone.
  void Shutdown();

  // ---- Objects ----
  // A new, empty, active object at the top level (or under `parent`, local placement identity).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A stored template: outside the scene, it gets no calls and no searches find it.
  SceneObject& CreateTemplate(std::string name);
  // A copy of `original`'s subtree at the top level with its world pose and active flag. The copy
  // is named as the original; callers rename it.
  SceneObject& Instantiate(const SceneObject& original);
  SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation);
  // A copy as a child of `parent`, parented before any creation hook runs. With
  // `keep_world_placement` it keeps the original's world pose, otherwise its local values.
  SceneObject& InstantiateAsChild(const SceneObject& original, SceneObject& parent,
                                  bool keep_world_placement = false);
  // A copy into the store of templates (pools keep their templates there).
  SceneObject& InstantiateTemplate(const SceneObject& original);

  // At the end of the frame (or after `delay_sec` of game time, at a frame's end).
  void Destroy(SceneObject& object, float delay_sec = 0.0f);
  void Destroy(Component& component, float delay_sec = 0.0f);
  // At once: hooks run inside the call and every Ref to it reads none afterwards.
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  // A top-level object that survives scene loads (a child is moved to the top level first).
  void KeepAcrossLoads(SceneObject& object);

  // ---- Finding ----
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // An active object by name; with "/" a path from a top-level object ("UI/Panel/Button").
  SceneObject* Find(std::string_view name_or_path) const;
  // The first active object with the tag, in hierarchy order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // Every scene object, depth first in hierarchy order.
  void ForEachObject(const std::function<void(SceneObject&)>& fn, Include include = Include::Inactive) const;
  template <class T>
  T* FindObjectOfType(Include include = Include::ActiveOnly) const {
    for (SceneObject* r : roots_)
      if (T* t = r->GetComponentInChildren<T>(include)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(Include include = Include::ActiveOnly) const {
    std::vector<T*> out;
    for (SceneObject* r : roots_) r->GetComponentsInChildren(out, include);
    return out;
  }
  // The first component, in hierarchy and attachment order, whose registered type is `type_name`
  // or derives from it (TypeRegistry): how scene data that names a type finds a live instance.
  // nullptr for a name no type was registered under.
  Component* FindObjectOfTypeName(std::string_view type_name, Include include = Include::ActiveOnly) const;

  // ---- Scenes ----
  void SetBuildList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& BuildList() const { return build_list_; }
  int SceneCount() const { return static_cast<int>(build_list_.size()); }
  // Loads at the start of the next frame; the last request of a frame wins. An index outside the
  // build list throws std::out_of_range naming it (and reports it on the diagnostics log).
  // Sets the active flags of freshly built top-level objects as one step: every flag first, then
  // the creation hooks in order, depth first, so no hook sees half of them and a hook that hides a
  // later one keeps it hidden. Inside a scene load the load's own walk runs the hooks.
  void ActivateRootsTogether(const std::vector<std::pair<SceneObject*, bool>>& roots);
  void LoadScene(int build_index);
  void LoadScene(std::string_view name);
  // Runs `build` as a scene load runs its build: objects made in it get no creation hooks, so
  // none of their code runs (the level check builds authored data this way, to look at it
  // without playing it). The caller destroys them.
  void BuildWithoutHooks(const std::function<void()>& build);
  // -1 before the first load.
  int ActiveSceneIndex() const { return active_scene_; }
  std::string ActiveSceneName() const;
  bool IsLoadPending() const { return pending_scene_ >= 0; }

  // ---- Frame loop ----
  void Step();
  // Runs frames until `frames` have run (negative: until quit is requested).
  void Run(long long frames);
  // Pauses play while the app is out of sight (window focus lost, sent to the background): frames
  // then only read the window's events and scripted input (the way back), game time stands still,
  // nothing is updated or drawn, and every system hears Suspended(). Resume() undoes it and tells
  // them Resumed(). Each is a no-op when already so.
  void Suspend();
  void Resume();
  bool IsSuspended() const { return suspended_; }
  void RequestQuit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }
  void SetQuitCode(int code) { quit_code_ = code; }
  int QuitCode() const { return quit_code_; }
  Clock& GetClock() { return *clock_; }

  void AddSystem(FrameSystem& system);
  void RemoveSystem(FrameSystem& system);
  template <class T>
  T* GetSystem() const {
    for (FrameSystem* s : systems_)
      if (T* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  RoutineScheduler& Routines() { return routines_; }
  // The guard every hook runs in: an exception ends that call only and is reported as
  // "exception in Type.Hook on 'Path': what".
  void Guard(Component& c, const char* hook, const std::function<void()>& fn);

  // Most physics steps one frame may run; the rest of a long frame is dropped.
  static constexpr int kMaxStepsPerFrame = 8;

 private:
  friend class SceneObject;
  friend class Component;

  // Lifecycle, called by SceneObject.
  bool HooksSuspended() const { return suspend_hooks_ > 0; }
  void BringToLife(Component& c);   // Awake and OnEnable if its object is active, start queued
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void AddRoot(SceneObject& o);
  void RemoveRoot(SceneObject& o);

  SceneObject& NewObject(std::string name, bool in_scene);
  SceneObject& CloneTree(const SceneObject& original, SceneObject* parent, bool in_scene);
  void FinishClone(SceneObject& copy);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void DestroyEverything();
  void RunDestroys();
  void FreeGraveyard();
  void AdvanceClock();
  void RunStartPhase();
  void RunFixedSteps();
  void PerformSceneLoad(int index);
  void RunCreationWalk(const std::vector<SceneObject*>& roots);
  template <class Hook>
  void CallEach(const char* name, uint8_t unused_bit, Hook hook);

  std::unique_ptr<Clock> clock_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, templates included
  std::vector<SceneObject*> roots_;                    // top-level scene objects in order
  std::vector<FrameSystem*> systems_;
  std::vector<Component*> pending_start_;
  std::vector<Component*> start_batch_;
  std::vector<Component*> live_;  // awoken components in creation order; holes are nullptr
  std::vector<uint8_t> live_skip_;  // per entry: hooks not to call (all bits for a hole)
  bool live_holes_ = false;
  struct DelayedDestroy {
    Handle target;
    double due;
  };
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<Handle> destroy_queue_;
  std::vector<SceneObject*> graveyard_;
  std::vector<std::unique_ptr<Component>> component_graveyard_;
  std::vector<SceneEntry> build_list_;
  RoutineScheduler routines_;
  int pending_scene_ = -1;
  int active_scene_ = -1;
  int suspend_hooks_ = 0;
  long long next_step_ = 0;  // the next physics step runs at next_step_ * fixed step
  long long frames_run_ = 0;
  float frame_delta_ = 0.02f;
  float step_float_ = 0.0f;     // the fixed step as set...
  double step_seconds_ = 0.02;  // ...and as the decimal it was written as
  bool quit_requested_ = false;
  bool suspended_ = false;
  int quit_code_ = 0;
  World* previous_current_ = nullptr;
  bool scratch_ = false;
};

}  // namespace platform
