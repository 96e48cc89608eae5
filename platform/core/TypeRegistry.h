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
    t.name = T::StaticTypeName();
    t.create = [] { return std::make_unique<T>(); };
    return t;
  }
  static const ComponentType* Find(std::string_view name);
  static std::unique_ptr<Component> Create(std::string_view name);
  // Calls a registered operation on `c`; false when its type has none of that name.
  static bool Call(Component& c, std::string_view op_name);
  // Starts a registered routine on `c`; a none handle when there is none of that name.
  static RoutineHandle StartRoutine(Component& c, std::string_view routine_name);

 private:
  static std::map<std::string, ComponentType, std::less<>>& Types();
};

}  // namespace platform
