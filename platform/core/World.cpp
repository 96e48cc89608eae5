#include "platform/core/World.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <cmath>
#include <stdexcept>

#include "platform/core/CharConv.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {
World* current_world = nullptr;
// Slack for rounding, so a physics step due exactly at the frame time is not put off to the next
// frame.
constexpr double kStepEpsilon = 1e-9;
// Delays are floats: a 0.1 s delay is due in the frame at 0.1 s, not one later.
constexpr double kWaitEpsilon = 1e-6;
// Bounds on the real time one frame may add: after a 2 s stall the clock moves on by a third of a
// second.
constexpr double kMinFrameSeconds = 1e-6;
constexpr double kMaxFrameSeconds = 1.0 / 3.0;

// Call this only from inside a catch block: the bare throw below rethrows the exception being
// handled, and with none it would end the program.
void ReportException(Component& c, const char* hook) {
  std::string where = std::string(c.TypeName()) + "." + hook + " on '" + c.GetSceneObject().Path() + "'";
  try {
    throw;
  } catch (const std::exception& e) {
    Log::DiagError("exception in " + where + ": " + e.what());
  } catch (...) {
    Log::DiagError("exception in " + where + ": unknown");
  }
}
}  // namespace

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = std::make_unique<FixedClock>(1.0 / 60.0);
  Time::Reset();
  Input::Reset();
  // Worlds can nest: the newest is current, and its destructor hands the role back to this one.
  previous_current_ = current_world;
  current_world = this;
}

World::World(Scratch) : clock_(std::make_unique<FixedClock>(1.0 / 60.0)), scratch_(true) {}

void World::DestroyEverything() {
  pending_scene_ = -1;
  while (!roots_.empty()) DestroyNow(*roots_.back());
  // Templates are not among the roots, so they are still in the object list and are destroyed
  // here.
  for (size_t i = 0; i < objects_.size();) {
    if (objects_[i] && !objects_[i]->destroyed_) {
      DestroyNow(*objects_[i]);  // moves the last object into slot i
    } else {
      ++i;
    }
  }
  routines_.Clear();
  FreeGraveyard();
}

void World::Shutdown() {
  // Here the systems are still registered while the components are torn down, so they receive the
  // destroy notices; in the destructor they are dropped first.
  DestroyEverything();
  systems_.clear();
}

World::~World() {
  // Systems may already be gone; components that look for them at shutdown find none.
  systems_.clear();
  DestroyEverything();
  objects_.clear();
  if (!scratch_ && current_world == this) current_world = previous_current_;
}

World* World::Current() { return current_world; }

// ---------------------------------------------------------------- objects

SceneObject& World::NewObject(std::string name, bool in_scene) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name), in_scene);
  SceneObject& o = *object;
  // Lets DestroyNow take the object out of the list without a search.
  o.world_index_ = objects_.size();
  objects_.push_back(std::move(object));
  return o;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& o = NewObject(std::move(name), true);
  // A template or destroyed parent is ignored and the object becomes a root.
  if (parent && parent->in_scene_ && !parent->destroyed_) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    AddRoot(o);
  }
  o.RecomputeActiveSilently();  // no components yet, so nothing to call
  return o;
}

SceneObject& World::CreateTemplate(std::string name) {
  // Not added to the roots, so searches and scene unloads, which start there, do not reach it.
  SceneObject& o = NewObject(std::move(name), false);
  return o;
}

void World::AddRoot(SceneObject& o) { roots_.push_back(&o); }

void World::RemoveRoot(SceneObject& o) {
  // From the back: a teardown destroys the last root first, so each removal is O(1), not O(roots).
  auto it = std::find(roots_.rbegin(), roots_.rend(), &o);
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

void World::KeepAcrossLoads(SceneObject& object) {
  if (!object.in_scene_) return;
  // Unloading looks at the flag on roots only, so a child has to become a root to be kept; its own
  // subtree stays with it.
  if (object.parent_) object.SetParent(nullptr, true);
  object.keep_on_load_ = true;
}

// ---------------------------------------------------------------- lifecycle

void World::BringToLife(Component& c) {
  if (c.destroyed_) return;
  SceneObject& o = *c.owner_;
  if (!c.awoken_) {
    // Set before the call, so a hook that leads back here cannot run Awake twice.
    c.awoken_ = true;
    c.live_index_ = live_.size();
    live_.push_back(&c);
    // Zero means no hook is skipped yet; CallEach adds bits after calling the component.
    live_skip_.push_back(0);
    try {
      c.Awake();
    } catch (...) {
      ReportException(c, "Awake");
    }
    // Awake may have destroyed the component or switched its object off; then OnEnable must not
    // follow.
    if (c.destroyed_ || !o.active_in_hierarchy_) return;
  }
  // Awake runs for a disabled component too, but OnEnable and Start wait until it is enabled.
  if (c.enabled_ && !c.enable_called_) {
    c.enable_called_ = true;
    try {
      c.OnEnable();
    } catch (...) {
      ReportException(c, "OnEnable");
    }
    if (!c.started_) QueueStart(c);
  }
}

void World::DisableComponent(Component& c) {
  // Keeps the hooks paired: OnDisable runs only after an OnEnable. The flag drops before the call,
  // so a nested disable does nothing.
  if (!c.enable_called_) return;
  c.enable_called_ = false;
  try {
    c.OnDisable();
  } catch (...) {
    ReportException(c, "OnDisable");
  }
}

void World::QueueStart(Component& c) {
  // The flag keeps a component that is switched off and on again from being queued twice.
  if (c.pending_start_ || c.started_) return;
  c.pending_start_ = true;
  pending_start_.push_back(&c);
}

void World::Guard(Component& c, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    ReportException(c, hook);
  }
}

void World::RunStartPhase() {
  // Starts queued during this phase wait for the next frame's.
  start_batch_.swap(pending_start_);
  // Hooks append to pending_start_, which is a separate vector after the swap, so this loop's
  // iterators stay valid.
  for (Component* c : start_batch_) {
    c->pending_start_ = false;
    if (c->destroyed_ || c->started_) continue;
    // Not eligible now: it is queued again when it is next enabled.
    if (!c->enabled_ || !c->owner_->active_in_hierarchy_) continue;
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    try {
      c->Start();
    } catch (...) {
      ReportException(*c, "Start");
    }
  }
  start_batch_.clear();
}

template <class Hook>
void World::CallEach(const char* name, uint8_t unused_bit, Hook hook) {
  // Components that come to life during the phase get their first calls next frame. The
  // skip bits sit beside the list, so components without this hook are not even touched.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    // This test must come before the pointer is used: a destroyed component leaves a null slot
    // whose skip bits are 0xFF.
    if (live_skip_[i] & unused_bit) continue;
    Component* c = live_[i];
    if (!c->started_ || !c->enabled_ || !c->owner_->active_in_hierarchy_) continue;
    try {
      hook(*c);
    } catch (...) {
      ReportException(*c, name);
    }
    // Bits found in unused_hooks_ after the call take the component out of those phases from now
    // on. If the hook destroyed it, the slot is null and keeps its 0xFF.
    if (live_[i] == c) live_skip_[i] |= c->unused_hooks_;
  }
}

// ---------------------------------------------------------------- destruction

void World::Destroy(SceneObject& object, float delay_sec) {
  if (object.destroyed_) return;
  if (delay_sec > 0.0f) {
    // A handle is stored, not a pointer, because the target may be gone by then. The due time is
    // game time, so a time scale of 0 holds it back. The queued flag stays clear, so a plain
    // Destroy can still come first.
    delayed_destroys_.push_back({object.GetHandle(), Time::State().frame_time + delay_sec});
    return;
  }
  if (object.destroy_queued_) return;
  object.destroy_queued_ = true;
  destroy_queue_.push_back(object.GetHandle());
}

void World::Destroy(Component& component, float delay_sec) {
  if (component.destroyed_) return;
  if (delay_sec > 0.0f) {
    delayed_destroys_.push_back({component.GetHandle(), Time::State().frame_time + delay_sec});
    return;
  }
  if (component.destroy_queued_) return;
  component.destroy_queued_ = true;
  destroy_queue_.push_back(component.GetHandle());
}

void World::DestroyImmediate(SceneObject& object) { DestroyNow(object); }
void World::DestroyImmediate(Component& component) { DestroyComponentNow(component); }

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  SceneObject& o = *c.owner_;
  DisableComponent(c);
  // OnDisable may itself have destroyed the component.
  if (c.destroyed_) return;
  c.destroyed_ = true;
  // A component that never had Awake gets no OnDestroy either.
  if (c.awoken_) {
    try {
      c.OnDestroy();
    } catch (...) {
      ReportException(c, "OnDestroy");
    }
  }
  routines_.ReleaseOwner(c);
  for (FrameSystem* s : systems_) s->ComponentDestroyed(*this, c);
  // A component that never woke has no slot, so the index counts only if the slot holds this very
  // component. The slot is emptied, not erased, because CallEach may be walking the list.
  if (c.live_index_ < live_.size() && live_[c.live_index_] == &c) {
    live_[c.live_index_] = nullptr;
    live_skip_[c.live_index_] = 0xFF;
    live_holes_ = true;
  }
  // From here on, destroys still waiting under this handle find no target and are skipped.
  ObjectTable::Remove(c.GetHandle());
  // The memory stays until the frame ends, so callers up the stack never touch freed memory.
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) {
    component_graveyard_.push_back(std::move(*it));
    o.components_.erase(it);
  }
}

void World::DestroyNow(SceneObject& object) {
  if (object.destroyed_) return;
  // Switch the subtree off first, so disable hooks see it leaving, then tear it down.
  if (object.in_scene_ && object.active_in_hierarchy_) object.DeactivateWalk();
  if (object.destroyed_) return;
  object.destroyed_ = true;
  // Children go first, so their OnDestroy hooks run before those of this object's components.
  while (!object.children_.empty()) {
    SceneObject* child = object.children_.back();
    DestroyNow(*child);
    // A child normally unlinks itself. One already being destroyed returns at once and stays in
    // the list, and without this pop the loop would never end.
    if (!object.children_.empty() && object.children_.back() == child) object.children_.pop_back();
  }
  // These components stay in the object's list and are freed with it, unlike one destroyed alone,
  // which moves to component_graveyard_.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.awoken_) {
      try {
        c.OnDestroy();
      } catch (...) {
        ReportException(c, "OnDestroy");
      }
    }
    routines_.ReleaseOwner(c);
    for (FrameSystem* s : systems_) s->ComponentDestroyed(*this, c);
    if (c.live_index_ < live_.size() && live_[c.live_index_] == &c) {
      live_[c.live_index_] = nullptr;
      live_skip_[c.live_index_] = 0xFF;
      live_holes_ = true;
    }
    ObjectTable::Remove(c.GetHandle());
  }
  for (FrameSystem* s : systems_) s->ObjectDestroyed(*this, object);
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), &object);
    if (it != siblings.end()) siblings.erase(it);
    object.parent_ = nullptr;
  } else if (object.in_scene_) {
    RemoveRoot(object);
  }
  ObjectTable::Remove(object.GetHandle());
  // Out of the object list now; freed at the end of the frame.
  size_t index = object.world_index_;
  // The last object fills the gap, so removal takes constant time but objects_ does not keep
  // creation order.
  if (index < objects_.size() && objects_[index].get() == &object) {
    SceneObject* raw = objects_[index].release();
    if (index != objects_.size() - 1) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->world_index_ = index;
    }
    objects_.pop_back();
    // Ownership passes to graveyard_ as a raw pointer, which FreeGraveyard deletes.
    graveyard_.push_back(raw);
  }
}

void World::RunDestroys() {
  if (!delayed_destroys_.empty()) {
    const double now = Time::State().frame_time;
    // Entries not yet due are packed to the front in order. With due times 1, 5 and 2 at game time
    // 2, the first and last are queued and 5 moves to slot 0.
    size_t w = 0;
    for (size_t r = 0; r < delayed_destroys_.size(); ++r) {
      DelayedDestroy d = delayed_destroys_[r];
      if (d.due <= now + kWaitEpsilon) {
        destroy_queue_.push_back(d.target);
      } else {
        delayed_destroys_[w++] = d;
      }
    }
    delayed_destroys_.resize(w);
  }
  // Destroy hooks may queue more; they go in this same pass.
  for (size_t i = 0; i < destroy_queue_.size(); ++i) {
    Object* target = ObjectTable::Get(destroy_queue_[i]);
    // Already destroyed, for example along with its parent or by DestroyImmediate.
    if (target == nullptr) continue;
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
      DestroyNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
      DestroyComponentNow(*c);
    }
  }
  destroy_queue_.clear();
}

void World::FreeGraveyard() {
  // Closes the holes and renumbers the survivors: [A, null, B] becomes [A, B] and B's index goes
  // from 2 to 1. Doing this during a phase would shift entries under CallEach.
  if (live_holes_) {
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
      if (live_[r] == nullptr) continue;
      live_[r]->live_index_ = w;
      live_skip_[w] = live_skip_[r];
      live_[w++] = live_[r];
    }
    live_.resize(w);
    live_skip_.resize(w);
    live_holes_ = false;
  }
  if (graveyard_.empty() && component_graveyard_.empty()) return;
  auto gone = [](Component* c) { return c->destroyed_; };
  // This queue holds plain pointers, so destroyed components must leave it before their memory is
  // freed.
  pending_start_.erase(std::remove_if(pending_start_.begin(), pending_start_.end(), gone), pending_start_.end());
  for (SceneObject* o : graveyard_) delete o;
  graveyard_.clear();
  component_graveyard_.clear();
}

// ---------------------------------------------------------------- finding

namespace {
SceneObject* FindDepthFirst(SceneObject& o, std::string_view first, std::string_view rest) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.GetName() == first) {
    if (rest.empty()) return &o;
    // A failed path does not end the search: another object of the same name further on may have
    // the rest below it.
    SceneObject* found = o.FindByPath(rest);
    if (found && found->ActiveInHierarchy()) return found;
  }
  for (SceneObject* child : o.Children())
    if (SceneObject* f = FindDepthFirst(*child, first, rest)) return f;
  return nullptr;
}

void CollectTag(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out, bool first_only) {
  if (!o.ActiveInHierarchy()) return;
  if (o.GetTag() == tag) {
    out.push_back(&o);
    if (first_only) return;
  }
  for (SceneObject* child : o.Children()) {
    CollectTag(*child, tag, out, first_only);
    // With first_only, the caller must pass an empty vector, or the search would stop after the
    // first child.
    if (first_only && !out.empty()) return;
  }
}

void Walk(SceneObject& o, const std::function<void(SceneObject&)>& fn, Include include) {
  if (include == Include::ActiveOnly && !o.ActiveInHierarchy()) return;
  fn(o);
  // Size and child are read afresh each turn, so fn may add children while the walk is under way.
  for (size_t i = 0; i < o.Children().size(); ++i) Walk(*o.Children()[i], fn, include);
}
}  // namespace

SceneObject* World::Find(std::string_view name_or_path) const {
  std::string_view path = name_or_path;
  // "/A/B" matches only a top-level A, while "A/B" accepts an A at any depth.
  bool from_top = !path.empty() && path.front() == '/';
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // "A/B/C" splits into "A" and "B/C"; "A/" leaves the rest empty and finds A itself.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  if (first.empty()) return nullptr;
  for (SceneObject* r : roots_) {
    if (from_top) {
      if (r->ActiveInHierarchy() && r->GetName() == first) {
        if (rest.empty()) return r;
        SceneObject* f = r->FindByPath(rest);
        if (f && f->ActiveInHierarchy()) return f;
      }
    } else if (SceneObject* f = FindDepthFirst(*r, first, rest)) {
      return f;
    }
  }
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : roots_) {
    CollectTag(*r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : roots_) CollectTag(*r, tag, out, false);
  return out;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& fn, Include include) const {
  for (size_t i = 0; i < roots_.size(); ++i) Walk(*roots_[i], fn, include);
}

Component* World::FindObjectOfTypeName(std::string_view type_name, Include include) const {
  const ComponentType* type = TypeRegistry::Find(type_name);
  if (type == nullptr || !type->is_instance) return nullptr;
  // Depth first in hierarchy order, as GetComponentInChildren walks.
  std::vector<const SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (include == Include::ActiveOnly && !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->components_)
      if (!c->destroyed_ && type->is_instance(*c)) return c.get();
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::SetBuildList(std::vector<SceneEntry> scenes) { build_list_ = std::move(scenes); }

// Only records the request; Step carries it out early in a following frame. If several are made
// before then, the last one wins.
void World::LoadScene(int build_index) {
  if (build_index < 0 || build_index >= SceneCount()) {
    std::string message = "scene index " + std::to_string(build_index) + " is outside the build list (" +
                          std::to_string(SceneCount()) + " scene" + (SceneCount() == 1 ? "" : "s") + ")";
    Log::DiagError("LoadScene refused: " + message);
    throw std::out_of_range(message);
  }
  pending_scene_ = build_index;
}

void World::LoadScene(std::string_view name) {
  for (int i = 0; i < SceneCount(); ++i) {
    // With duplicate names, the first entry in the build list is loaded.
    if (build_list_[i].name == name) {
      pending_scene_ = i;
      return;
    }
  }
  std::string message = "no scene named '" + std::string(name) + "' in the build list";
  Log::DiagError("LoadScene refused: " + message);
  throw std::out_of_range(message);
}

void World::BuildWithoutHooks(const std::function<void()>& build) {
  ++suspend_hooks_;
  try {
    build();
  } catch (...) {
    --suspend_hooks_;
    throw;
  }
  --suspend_hooks_;
}

std::string World::ActiveSceneName() const {
  return active_scene_ >= 0 && active_scene_ < SceneCount() ? build_list_[active_scene_].name : std::string();
}

void World::PerformSceneLoad(int index) {
  // Unload: everything but the kept objects, hooks and all.
  // The doomed leave the list of roots in one pass (erasing them one by one from its front is
  // quadratic in a large scene); searches made by their destroy hooks no longer find them.
  std::vector<SceneObject*> doomed;
  std::vector<SceneObject*> kept;
  for (SceneObject* r : roots_) (r->keep_on_load_ ? kept : doomed).push_back(r);
  roots_ = std::move(kept);
  for (SceneObject* r : doomed) DestroyNow(*r);
  destroy_queue_.clear();
  delayed_destroys_.erase(std::remove_if(delayed_destroys_.begin(), delayed_destroys_.end(),
                                         [](const DelayedDestroy& d) { return ObjectTable::Get(d.target) == nullptr; }),
                          delayed_destroys_.end());
  for (FrameSystem* s : systems_) s->SceneUnloaded(*this);

  active_scene_ = index;
  const SceneEntry& entry = build_list_[index];
  const size_t first_new = roots_.size();
  ++suspend_hooks_;
  bool ok = true;
  std::string failure;
  try {
    if (entry.build) entry.build(*this);
  } catch (const std::exception& e) {
    Log::DiagError("scene '" + entry.name + "' failed to load: " + e.what());
    ok = false;
    failure = e.what();
  }
  --suspend_hooks_;
  std::vector<SceneObject*> fresh(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(first_new, roots_.size())), roots_.end());
  if (!ok) {
    // Never show a half-built scene.
    for (SceneObject* r : fresh) DestroyNow(*r);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoadFailed(*this, entry.name, failure);
    return;
  }
  // The whole scene exists: creation hooks now, in file order, depth first.
  RunCreationWalk(fresh);
}

void World::RunCreationWalk(const std::vector<SceneObject*>& roots) {
  // Memory outlives a destroy until the frame ends, so a root a hook destroyed reads as destroyed.
  for (SceneObject* r : roots) {
    if (r->destroyed_) continue;
    r->RecomputeActiveSilently();
    if (r->active_in_hierarchy_) {
      // The silent recompute has raised the flag without calling hooks; it is lowered again so
      // ActivateWalk starts from an inactive object.
      r->active_in_hierarchy_ = false;
      r->ActivateWalk();
    }
  }
}

void World::ActivateRootsTogether(const std::vector<std::pair<SceneObject*, bool>>& roots) {
  // All the active flags are set before any hook runs, so the first Awake sees every object of the
  // group in its intended state. A counter is used so that this can nest.
  ++suspend_hooks_;
  for (const auto& [object, active] : roots) object->SetActive(active);
  --suspend_hooks_;
  if (suspend_hooks_ > 0) return;  // inside a scene load, whose own walk runs the hooks
  std::vector<SceneObject*> list;
  list.reserve(roots.size());
  for (const auto& [object, active] : roots) list.push_back(object);
  RunCreationWalk(list);
}

// ---------------------------------------------------------------- frame loop

void World::AddSystem(FrameSystem& system) {
  // Adding a system twice has no effect; systems are called in the order they were added.
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::RemoveSystem(FrameSystem& system) {
  auto it = std::find(systems_.begin(), systems_.end(), &system);
  if (it != systems_.end()) systems_.erase(it);
}

void World::AdvanceClock() {
  TimeState& t = Time::State();
  t.frame_count = frames_run_;
  t.before_first_frame = false;
  double unscaled = clock_->NextFrameSeconds();
  // clamp would let NaN through, since its comparisons with NaN are false.
  if (!std::isfinite(unscaled)) unscaled = kMinFrameSeconds;
  unscaled = std::clamp(unscaled, kMinFrameSeconds, kMaxFrameSeconds);
  double scaled = unscaled * t.time_scale;
  // The first frame adds no time, so the game clock reads 0 during it.
  if (frames_run_ > 0) {
    t.unscaled_time += unscaled;
    t.time += scaled;
  }
  t.frame_time = t.time;
  t.unscaled_delta_time = static_cast<float>(unscaled);
  // Never 0, even when the time scale is: callers divide by it.
  t.delta_time = static_cast<float>(std::max(scaled, kMinFrameSeconds));
  // Physics steps overwrite delta_time; this copy restores it afterwards.
  frame_delta_ = t.delta_time;
}

void World::RunFixedSteps() {
  TimeState& t = Time::State();
  const double frame_time = t.frame_time;
  // The decimal the step was given as (0.02, not 0.0199999996), so steps and frames of the
  // same length line up exactly.
  if (t.fixed_delta_time != step_float_) {
    step_float_ = t.fixed_delta_time;
    std::string text = NumberText(step_float_);
    FromChars(text.data(), text.data() + text.size(), step_seconds_);
  }
  const double dt = step_seconds_;
  int steps = 0;
  while (static_cast<double>(next_step_) * dt <= frame_time + kStepEpsilon) {
    if (steps == kMaxStepsPerFrame) {
      // Too far behind: drop the rest rather than spiral.
      next_step_ = static_cast<long long>(std::floor(frame_time / dt + kStepEpsilon)) + 1;
      break;
    }
    t.in_fixed_step = true;
    t.time = static_cast<double>(next_step_) * dt;
    t.delta_time = static_cast<float>(dt);
    CallEach("FixedUpdate", Component::kNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this, static_cast<float>(dt));
    ++next_step_;
    ++steps;
  }
  t.in_fixed_step = false;
  t.time = frame_time;
  t.delta_time = frame_delta_;
}

void World::Suspend() {
  if (suspended_) return;
  suspended_ = true;
  Log::DiagInfo("the app is out of sight: play is paused");
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Suspended(*this);
}

void World::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  Log::DiagInfo("the app is back: play goes on");
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Resumed(*this);
}

void World::Step() {
  if (suspended_) {
    // The clock is read and its time dropped, so play goes on after the pause without a jump.
    clock_->NextFrameSeconds();
    for (size_t i = 0; i < systems_.size() && suspended_; ++i) systems_[i]->BeforeInput(*this);
    if (!clock_->IsFixed()) clock_->Pace(20);
    return;
  }
  AdvanceClock();
  if (pending_scene_ >= 0) {
    int index = pending_scene_;
    pending_scene_ = -1;
    PerformSceneLoad(index);
  }
  RunStartPhase();
  RunFixedSteps();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeInput(*this);
  Input::Snapshot();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterInput(*this);
  CallEach("Update", Component::kNoUpdate, [](Component& c) { c.Update(); });
  routines_.Tick(Time::State().frame_time, Time::State().frame_count);
  CallEach("LateUpdate", Component::kNoLateUpdate, [](Component& c) { c.LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
  RunDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(*this);
  FreeGraveyard();
  ++frames_run_;
  if (!clock_->IsFixed()) clock_->Pace(Time::TargetFrameRate());
}

// A negative count runs until quit is requested. The request is checked between frames, so the
// current frame always finishes.
void World::Run(long long frames) {
  for (long long i = 0; (frames < 0 || i < frames) && !quit_requested_; ++i) Step();
}

}  // namespace platform
