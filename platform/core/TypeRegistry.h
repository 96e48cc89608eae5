#pragma once
// Component types by name: a factory, and named operations and routines that can be invoked by
// name (delayed invocation, authored event bindings).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  // Whether a component is of this type or derived from it (operations are inherited).
  std::function<bool(const Component&)> is_instance;
  int order = 0;  // registration order
  std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
  std::map<std::string, std::function<Routine(Component&)>, std::less<>> routines;

  template <class T>
  ComponentType& Operation(std::string op_name, void (T::*method)()) {
    operations[std::move(op_name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }
  template <class T>
  ComponentType& RoutineOp(std::string op_name, Routine (T::*method)()) {
    routines[std::move(op_name)] = [method](Component& c) { return (static_cast<T&>(c).*method)(); };
    return *this;
  }
};

class TypeRegistry {
 public:
  template <class T>
  static ComponentType& Register() {
    ComponentType& t = Types()[T::StaticTypeName()];
    if (t.name.empty()) t.order = static_cast<int>(Types().size());
    t.name = T::StaticTypeName();
    t.create = [] { return std::make_unique<T>(); };
    t.is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return t;
  }
  static const ComponentType* Find(std::string_view name);
  static std::unique_ptr<Component> Create(std::string_view name);
  // Calls a registered operation on `c`: its own type's, else the one of the earliest
  // registered base type that has it. False when none has that name.
  static bool Call(Component& c, std::string_view op_name);
  static bool HasOperation(const Component& c, std::string_view op_name);
  // Starts a registered routine on `c`; a none handle when there is none of that name.
  static RoutineHandle StartRoutine(Component& c, std::string_view routine_name);

 private:
  static std::map<std::string, ComponentType, std::less<>>& Types();
};

}  // namespace platform
