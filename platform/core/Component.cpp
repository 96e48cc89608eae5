#include "platform/core/Component.h"

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the checks below, so a change made on an inactive object is remembered even
  // though no hook runs.
  enabled_ = enabled;
  if (destroyed_ || owner_ == nullptr || !owner_->ActiveInHierarchy() || GetWorld().HooksSuspended()) return;
  if (enabled) {
    GetWorld().BringToLife(*this);
  } else {
    GetWorld().DisableComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || owner_ == nullptr) return {};
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StartRoutine(RoutineHandle handle) {
  if (owner_) GetWorld().Routines().Resume(handle);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (owner_) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (owner_) GetWorld().Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return owner_ && GetWorld().Routines().IsRunning(handle);
}

namespace {
// Takes the name by value because the coroutine outlives the Invoke call, whose string_view may
// dangle by the time the delay ends.
Routine InvokeLater(Component& c, std::string name, float delay_sec) {
  co_await WaitSeconds{delay_sec};
  if (!TypeRegistry::Call(c, name))
    Log::DiagError("Invoke: " + std::string(c.TypeName()) + " has no operation '" + name + "'");
}
}  // namespace

RoutineHandle Component::Invoke(std::string_view name, float delay_sec) {
  return StartRoutine(InvokeLater(*this, std::string(name), delay_sec));
}

void Component::ReportAuthoredField(std::string_view field, std::string_view problem, bool warning_only) const {
  const SceneObject& o = GetSceneObject();
  const ObjectSource* source = o.Source();
  std::string line =
      std::string(field) + " on '" + ShortObjectPath(source ? o.PathInSource() : o.Path()) + "': " + std::string(problem);
  if (source) {
    static std::set<std::string, std::less<>> said;
    if (!said.insert(source->file + "\n" + line).second) return;
    line = source->file + ": " + line;
  }
  Log::Write(LogChannel::Diagnostics, warning_only ? LogLevel::Warning : LogLevel::Error, line);
}

}  // namespace platform
