/*
 * Looks up component types by name and runs their factories, operations and routines. Operations
 * and routines are resolved through Owner, which picks the type entry that supplies the name for a
 * given component. Call and StartRoutine then invoke the stored function, which casts the
 * component to the type it was registered with.
 */
#include "platform/core/TypeRegistry.h"

namespace platform {

std::map<std::string, ComponentType, std::less<>>& TypeRegistry::Types() {
  // Built on first use, so a registration made during static initialization already finds the map.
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

namespace {
template <class Member>
const ComponentType* Owner(const Component& c, std::string_view name, Member member,
                           const std::map<std::string, ComponentType, std::less<>>& types) {
  auto own = types.find(c.TypeName());
  // The component's own type wins even if a base type registered the same name earlier.
  if (own != types.end() && (own->second.*member).count(name)) return &own->second;
  const ComponentType* best = nullptr;
  for (const auto& [type_name, t] : types) {
    if (!(t.*member).count(name) || !t.is_instance || !t.is_instance(c)) continue;
    // The map runs in name order, so the lowest registration number is searched for explicitly.
    if (best == nullptr || t.order < best->order) best = &t;
  }
  return best;
}
}  // namespace

bool TypeRegistry::Call(Component& c, std::string_view op_name) {
  const ComponentType* t = Owner(c, op_name, &ComponentType::operations, Types());
  if (t == nullptr) return false;
  t->operations.find(op_name)->second(c);
  return true;
}

bool TypeRegistry::HasOperation(const Component& c, std::string_view op_name) {
  return Owner(c, op_name, &ComponentType::operations, Types()) != nullptr;
}

RoutineHandle TypeRegistry::StartRoutine(Component& c, std::string_view routine_name) {
  const ComponentType* t = Owner(c, routine_name, &ComponentType::routines, Types());
  if (t == nullptr) return {};
  return c.StartRoutine(t->routines.find(routine_name)->second(c));
}

}  // namespace platform
