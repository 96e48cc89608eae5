#include "platform/core/TypeRegistry.h"

namespace platform {

std::map<std::string, ComponentType, std::less<>>& TypeRegistry::Types() {
  static std::map<std::string, ComponentType, std::less<>> types;
  return types;
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) {
  const ComponentType* t = Find(name);
  return t && t->create ? t->create() : nullptr;
}

bool TypeRegistry::Call(Component& c, std::string_view op_name) {
  const ComponentType* t = Find(c.TypeName());
  if (t == nullptr) return false;
  auto it = t->operations.find(op_name);
  if (it == t->operations.end()) return false;
  it->second(c);
  return true;
}

RoutineHandle TypeRegistry::StartRoutine(Component& c, std::string_view routine_name) {
  const ComponentType* t = Find(c.TypeName());
  if (t == nullptr) return {};
  auto it = t->routines.find(routine_name);
  if (it == t->routines.end()) return {};
  return c.StartRoutine(it->second(c));
}

}  // namespace platform
