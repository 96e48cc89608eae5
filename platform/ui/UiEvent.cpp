/*
 * Resolves an authored call at run time, from target object to component to named operation, and
 * logs the step that failed together with the sender's path. A std::exception thrown by the
 * operation ends here as a log line, so the event's remaining calls still run.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace platform::ui::detail {
namespace {
std::string Where(const platform::Component& sender, const char* event_name) {
  return std::string(event_name) + " of " + sender.TypeName() + " on '" + sender.GetSceneObject().Path() + "'";
}
}  // namespace

void RunPersistentCall(const PersistentCall& call, const platform::Component& sender, const char* event_name) {
  SceneObject* target = call.Target.Get();
  if (target == nullptr) {
    Log::DiagError(Where(sender, event_name) + ": the call of '" + call.Method + "' has no target object");
    return;
  }
  const ComponentType* type = call.Component.empty() ? nullptr : TypeRegistry::Find(call.Component);
  if (!call.Component.empty() && type == nullptr) {
    Log::DiagError(Where(sender, event_name) + ": no component type named '" + call.Component + "'");
    return;
  }
  for (size_t i = 0; i < target->ComponentCount(); ++i) {
    platform::Component& c = target->ComponentAt(i);
    // A given type selects the component by type alone, so a missing operation is reported below
    // instead of being sought on a later component. With no type, having the operation is what
    // selects it.
    if (type != nullptr ? !(type->is_instance && type->is_instance(c)) : !TypeRegistry::HasOperation(c, call.Method))
      continue;
    try {
      if (!TypeRegistry::Call(c, call.Method))
        Log::DiagError(Where(sender, event_name) + ": " + c.TypeName() + " on '" + target->Path() +
                       "' has no operation '" + call.Method + "'");
    } catch (const std::exception& e) {
      ReportListenerError(sender, event_name, e.what());
    }
    // One authored call runs on at most one component, even if several match.
    return;
  }
  Log::DiagError(Where(sender, event_name) + ": '" + target->Path() + "' has no " +
                 (call.Component.empty() ? "component with an operation '" + call.Method + "'"
                                         : "component " + call.Component));
}

void ReportListenerError(const platform::Component& sender, const char* event_name, const char* what) {
  Log::DiagError("exception in a callback of " + Where(sender, event_name) + ": " + what);
}

}  // namespace platform::ui::detail
