#pragma once
// Reflection by field visitors. A component lists its authored fields once:
//   template <class V> void Visit(V& v) { v("PoolCount", PoolCount); v("Template", Template); }
// and that one list serves cloning, the scene loader and the XML serialiser. A visitor sees a
// closed set of leaf kinds; arrays and nested records (structs with their own Visit) are walked.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class FieldVisitor;

template <class T>
concept Visitable = requires(T& t, FieldVisitor& v) { t.Visit(v); };

// Access to an array field without knowing its element type.
class ArrayAccess {
 public:
  virtual ~ArrayAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  virtual void VisitElement(FieldVisitor& v, size_t i) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, int32_t& value) = 0;
  virtual void Field(const char* name, int64_t& value) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, double& value) = 0;
  virtual void Field(const char* name, std::string& value) = 0;
  virtual void Field(const char* name, glm::vec2& value) = 0;
  virtual void Field(const char* name, glm::vec3& value) = 0;
  virtual void Field(const char* name, glm::vec4& value) = 0;
  virtual void Field(const char* name, glm::quat& value) = 0;
  virtual void Field(const char* name, RefBase& value) = 0;
  // Enumerations travel as their integer value.
  virtual void EnumField(const char* name, int64_t& value) = 0;
  virtual void Array(const char* name, ArrayAccess& array) = 0;
  // A nested record: BeginRecord returns false to skip its fields.
  virtual bool BeginRecord(const char* name) = 0;
  virtual void EndRecord() = 0;

  // The one entry point fields are listed with.
  template <class T>
  void operator()(const char* name, T& value);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
class VectorAccess final : public ArrayAccess {
 public:
  explicit VectorAccess(std::vector<T>& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  void Resize(size_t n) override { v_.resize(n); }
  void VisitElement(FieldVisitor& v, size_t i) override;

 private:
  std::vector<T>& v_;
};
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    auto raw = static_cast<int64_t>(value);
    EnumField(name, raw);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_base_of_v<RefBase, T>) {
    Field(name, static_cast<RefBase&>(value));
  } else if constexpr (detail::IsVector<T>::value) {
    if constexpr (std::is_same_v<typename T::value_type, bool>) {
      static_assert(!sizeof(T), "std::vector<bool> fields are not supported; use std::vector<char>");
    } else {
      detail::VectorAccess<typename T::value_type> access(value);
      Array(name, access);
    }
  } else if constexpr (Visitable<T>) {
    if (BeginRecord(name)) {
      value.Visit(*this);
      EndRecord();
    }
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, float> ||
                       std::is_same_v<T, double> || std::is_same_v<T, int64_t> ||
                       std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                       std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                       std::is_same_v<T, glm::quat>) {
    Field(name, value);
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, unsigned char>) {
    bool b = value != 0;
    Field(name, b);
    value = b ? 1 : 0;
  } else {
    static_assert(!sizeof(T), "this field type cannot be reflected");
  }
}

template <class T>
void detail::VectorAccess<T>::VisitElement(FieldVisitor& v, size_t i) {
  v("", v_[i]);
}

}  // namespace platform
