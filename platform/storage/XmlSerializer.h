#pragma once
// The typed XML serialiser: one object's reflected fields as an XML document whose root element
// is named after the object's type, with one child element per field, in UTF-8.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <CPlayerRecord>
//     <Name>Ann</Name>              strings as text, entities escaped
//     <Level>7</Level>              integers in decimal; floats in the shortest text that reads back
//     <Muted>false</Muted>          bools as true / false
//     <Spawn><x>1</x><y>0</y><z>2.5</z></Spawn>     Vec2/Vec3/Rgba/quaternion parts x y z w
//     <Mode>Loop</Mode>             enumerations by registered name (EnumNames), else the number
//     <Scores><item>3</item><item>5</item></Scores> lists, one item element per entry
//     <Best><Score>9</Score></Best> nested records
//   </CPlayerRecord>
//
// References to scene objects are not written (they mean nothing outside a running scene) and
// are left as they are on reading. Reading keeps the default of a field whose element is missing
// and ignores elements it does not know; a value that does not fit its field is an error.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace platform {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using FieldWalk = std::function<void(FieldVisitor&)>;

std::string WriteXmlObject(std::string_view type_name, const FieldWalk& walk);
// Throws XmlError: text that is not XML, a root element of another type, a value that does not fit.
void ReadXmlObject(std::string_view text, std::string_view type_name, const FieldWalk& walk);
// The root element's name of a document, empty when it is not XML.
std::string XmlRootName(std::string_view text);

namespace detail {
template <class T>
std::string XmlTypeName(T& value) {
  if constexpr (requires { value.TypeName(); }) {
    return value.TypeName();  // the run-time type of a polymorphic object
  } else {
    return T::StaticTypeName();
  }
}
template <class T>
FieldWalk XmlWalk(T& value) {
  return [&value](FieldVisitor& v) {
    if constexpr (requires { value.Reflect(v); }) {
      value.Reflect(v);
    } else {
      value.Visit(v);
    }
  };
}
}  // namespace detail

// T names itself with TypeName() (virtual: the run-time type) or a static StaticTypeName(), and
// lists its fields with Reflect(FieldVisitor&) or a Visit template.
template <class T>
std::string ToXml(T& value) {
  return WriteXmlObject(detail::XmlTypeName(value), detail::XmlWalk(value));
}
template <class T>
void FromXml(std::string_view text, T& value) {
  ReadXmlObject(text, detail::XmlTypeName(value), detail::XmlWalk(value));
}

}  // namespace platform
