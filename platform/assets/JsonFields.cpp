#include "platform/assets/JsonFields.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"

namespace platform {

using nlohmann::json;

// The article is part of the text because messages read "found a list". Integers and floats are
// told apart, so a rejected 2.5 is "a number" and a rejected 2 "an integer".
std::string JsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    default: return "a value of another kind";
  }
}

namespace {

// Being noreturn lets value-returning helpers such as Integer and JsonRotation end with this call
// and no return statement.
[[noreturn]] void Wrong(const std::string& field, const std::string& expected, const json& j) {
  throw FieldError{field, "expects " + expected + ", found " + JsonKind(j)};
}

double Number(const json& j, const std::string& field) {
  if (!j.is_number()) Wrong(field, "a number", j);
  return j.get<double>();
}

// Narrows in two steps: values that would round beyond the largest float are refused, and those
// just above it are pulled back to it.
float Float(const json& j, const std::string& field) {
  double d = Number(j, field);
  // Up to half a step past the largest float still rounds to it (the text of FLT_MAX reads so).
  constexpr double kLimit = 3.4028235677973366e38;
  if (std::fabs(d) >= kLimit) throw FieldError{field, "is too large for a float"};
  // Keeps the cast below inside float's range; copysign preserves the sign, so a slightly too low
  // negative becomes the lowest float.
  if (std::fabs(d) > std::numeric_limits<float>::max()) d = std::copysign(std::numeric_limits<float>::max(), d);
  return static_cast<float>(d);
}

template <class I>
I Integer(const json& j, const std::string& field) {
  // Must come before the signed test, because is_number_integer is also true for unsigned values.
  // Read as int64_t, a number above that type's maximum would turn negative and slip past the
  // upper check.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
      throw FieldError{field, std::to_string(u) + " does not fit the field"};
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    auto i = j.get<int64_t>();
    if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max())
      throw FieldError{field, std::to_string(i) + " does not fit the field"};
    return static_cast<I>(i);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 is a whole number; 2.5 is not.
    if (std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
        d <= static_cast<double>(std::numeric_limits<I>::max()))
      return static_cast<I>(d);
    // For int32_t, 3.0 becomes 3, while 2.5 and 3000000000.0 both end here.
    throw FieldError{field, "expects a whole number, found " + j.dump()};
  }
  Wrong(field, "an integer", j);
}

// Components of an [a, b, …] list or an object with the given letters.
void Parts(const json& j, const std::string& field, float* out, int n, const char* letters, const char* expected) {
  // A list has to be complete: [1, 2] is refused for a three-part value. Parts are written as they
  // are converted, so a fault in a later one leaves the earlier ones already stored in out.
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != n) throw FieldError{field, "expects " + std::string(expected) + ", found a list of " + std::to_string(j.size())};
    for (int i = 0; i < n; ++i) out[i] = Float(j[static_cast<size_t>(i)], field);
    return;
  }
  // An object may be partial. Letters that are not given leave their slot of out as it was, so
  // {"y": 2} changes only the second part; callers therefore fill out with sensible values first.
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      // The position of the letter is the index into out: "z" in "xyz" gives 2. Longer and empty
      // keys map to npos and are refused.
      size_t at = key.size() == 1 ? std::string(letters, static_cast<size_t>(n)).find(key[0]) : std::string::npos;
      if (at == std::string::npos) throw FieldError{field, "has no part '" + key + "' (parts: " + std::string(letters, static_cast<size_t>(n)) + ")"};
      out[at] = Float(value, field);
    }
    return;
  }
  Wrong(field, expected, j);
}

// Returns 0 to 15, or -1 for a character that is no hex digit, which Vec4 uses to reject the whole
// string.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the current value so that an object naming only some parts keeps the rest. A colour string
// replaces all four parts instead.
glm::vec4 Vec4(const json& j, const std::string& field, glm::vec4 current) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1, so the six-digit form is opaque.
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      // Each pass reads two digits after the '#'. For "#FF8000", i = 0 gives 255 / 255 = 1, i = 2
      // gives 128 / 255, about 0.502, and i = 4 gives 0; the loop then ends and alpha stays 1.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {c[0], c[1], c[2], c[3]};
    }
    throw FieldError{field, "'" + s + "' is not a colour (#RRGGBB or #RRGGBBAA)"};
  }
  float p[4] = {current.x, current.y, current.z, current.w};
  // One colour letter selects "rgba" for the whole object, so mixing the sets, as in {"r": 1, "x":
  // 0}, fails in Parts. An empty object counts as "xyzw" and changes nothing.
  bool rgba = j.is_object() && (j.contains("r") || j.contains("g") || j.contains("b") || j.contains("a"));
  Parts(j, field, p, 4, rgba ? "rgba" : "xyzw", "[r, g, b, a]");
  return {p[0], p[1], p[2], p[3]};
}

class JsonReader final : public FieldVisitor {
 public:
  explicit JsonReader(const JsonFieldContext& context) : context_(context) {}

  void Run(const json& fields, const std::function<void(FieldVisitor&)>& walk) {
    if (!fields.is_object()) Wrong("", "an object of fields", fields);
    frames_.push_back({&fields, nullptr, "", ""});
    walk(*outer_);
    Close();
  }

  // The visitor nested fields and list entries are visited through (a reporting one wraps this).
  void SetOuter(FieldVisitor& outer) { outer_ = &outer; }
  size_t Depth() const { return frames_.size(); }
  void RestoreDepth(size_t depth) {
    while (frames_.size() > depth) frames_.pop_back();
  }

  void Field(const char* name, bool& v) override {
    if (const json* j = Take(name)) {
      if (!j->is_boolean()) Wrong(Path(name), "true or false", *j);
      v = j->get<bool>();
    }
  }
  void Field(const char* name, int32_t& v) override {
    if (const json* j = Take(name)) v = Integer<int32_t>(*j, Path(name));
  }
  void Field(const char* name, int64_t& v) override {
    if (const json* j = Take(name)) v = Integer<int64_t>(*j, Path(name));
  }
  void Field(const char* name, float& v) override {
    if (const json* j = Take(name)) v = Float(*j, Path(name));
  }
  void Field(const char* name, double& v) override {
    if (const json* j = Take(name)) v = Number(*j, Path(name));
  }
  void Field(const char* name, std::string& v) override {
    if (const json* j = Take(name)) {
      if (!j->is_string()) Wrong(Path(name), "a string", *j);
      v = j->get<std::string>();
      if (std::string_view(name) == "Method") frames_.back().method = &v;
      if (std::string_view(name) == "Component") frames_.back().component = &v;
    }
  }
  void Field(const char* name, glm::vec2& v) override {
    if (const json* j = Take(name)) Parts(*j, Path(name), &v.x, 2, "xy", "[x, y]");
  }
  void Field(const char* name, glm::vec3& v) override {
    if (const json* j = Take(name)) Parts(*j, Path(name), &v.x, 3, "xyz", "[x, y, z]");
  }
  void Field(const char* name, glm::vec4& v) override {
    if (const json* j = Take(name)) v = Vec4(*j, Path(name), v);
  }
  void Field(const char* name, glm::quat& v) override {
    if (const json* j = Take(name)) v = JsonRotation(*j, Path(name));
  }
  void Field(const char* name, RefBase& v) override {
    const json* j = Take(name);
    if (j == nullptr) return;
    if (j->is_null()) {
      v.Reset();
      return;
    }
    if (!j->is_object()) Wrong(Path(name), "a reference ({\"ref\": …}, {\"prefab\": …}, {\"resource\": …}) or null", *j);
    if (!context_.resolve) throw FieldError{Path(name), "references cannot be made here"};
    context_.resolve(*j, v, Path(name));
    if (std::string_view(name) == "Target") frames_.back().target = &v;
  }
  void EnumField(const char* name, int64_t& v) override {
    const json* j = Take(name);
    if (j == nullptr) return;
    // Inside records and lists the field is known by its own name (see EnumNames).
    const char* field_name = name[0] ? name : frames_.back().name.c_str();
    const auto* names = EnumNames::Find(context_.owner_type, field_name);
    const bool flags = names && EnumNames::AreFlags(context_.owner_type, field_name);
    if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      if (names == nullptr) throw FieldError{Path(name), "'" + s + "': this enumeration has no registered names; give its number"};
      auto value = flags ? EnumNames::FlagsValue(*names, s) : EnumNames::Value(*names, s);
      if (!value)
        throw FieldError{Path(name), "'" + s + "' is not " + (flags ? "made of " : "one of ") + EnumNames::List(*names) +
                                         (flags ? " joined by |" : "")};
      v = *value;
      return;
    }
    int64_t n = Integer<int64_t>(*j, Path(name));
    if (names && (flags ? !EnumNames::IsCombination(*names, n) : !EnumNames::Name(*names, n)))
      throw FieldError{Path(name), std::to_string(n) + " is not a value of this enumeration (" + EnumNames::List(*names) + ")"};
    v = n;
  }
  void Array(const char* name, ArrayAccess& a) override {
    const json* j = Take(name);
    if (j == nullptr) return;
    // {"$include": "path"}: the list comes from that file (steps of a tutorial kept as data).
    if (j->is_object() && j->size() == 1 && j->contains("$include")) j = &Included(*j, Path(name));
    if (!j->is_array()) Wrong(Path(name), "a list", *j);
    const std::string base = Path(name);
    const std::string element_name = name[0] ? name : frames_.back().name;
    a.Resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      frames_.push_back({nullptr, &(*j)[i], base + "[" + std::to_string(i) + "]", element_name});
      a.VisitElement(*outer_, i);
      frames_.pop_back();
    }
  }
  bool BeginRecord(const char* name) override {
    const json* j = Take(name);
    if (j == nullptr) return false;
    if (!j->is_object()) Wrong(Path(name), "an object", *j);
    // {"$include": "path"}: the record's fields come from that file (clips shared by many objects).
    if (j->size() == 1 && j->contains("$include")) {
      j = &Included(*j, Path(name));
      if (!j->is_object()) Wrong(Path(name), "an included object of fields", *j);
    }
    frames_.push_back({j, nullptr, Path(name), name[0] ? name : frames_.back().name});
    return true;
  }
  void EndRecord() override {
    Close();
    frames_.pop_back();
  }

 private:
  // One level of the walk. A record sets object, a list entry sets element, and the other pointer
  // is null.
  struct Frame {
    const json* object;    // the record's fields
    const json* element;   // a list entry not yet taken
    std::string path;      // "Clips[2]"
    std::string name;      // the field's own name, for entries of lists
    // Names the walk has asked for, whether or not the JSON had them. Close uses them both to spot
    // unknown keys and to list the valid ones.
    std::vector<std::string> visited{};
    RefBase* target = nullptr;    // an event binding: "Target"...
    std::string* method = nullptr;  // ...and "Method"...
    std::string* component = nullptr;  // ...and maybe the "Component" type on the target
  };

  // With "Clips[2]" on top, "Speed" becomes "Clips[2].Speed"; an empty name means the entry itself
  // and gives "Clips[2]".
  std::string Path(const char* name) const {
    const std::string& base = frames_.back().path;
    if (name[0] == '\0') return base;
    return base.empty() ? name : base + "." + name;
  }

  // The parsed file that {"$include": path} names.
  const json& Included(const json& entry, const std::string& field) {
    const json& path = entry["$include"];
    if (!path.is_string()) Wrong(field + ".$include", "a file path", path);
    if (!context_.include) throw FieldError{field, "files cannot be included here"};
    if (++includes_ > kMaxIncludes) throw FieldError{field, "more than " + std::to_string(kMaxIncludes) + " nested includes"};
    return context_.include(path.get<std::string>(), field);
  }

  // An empty name hands out the pending list entry once; a second request gets null. A named
  // request is noted in visited even when the key is missing, so the list of valid fields in an
  // error includes the ones not given.
  const json* Take(const char* name) {
    Frame& f = frames_.back();
    if (name[0] == '\0') {
      const json* e = f.element;
      f.element = nullptr;
      return e;
    }
    f.visited.emplace_back(name);
    if (f.object == nullptr) return nullptr;
    auto it = f.object->find(name);
    return it == f.object->end() ? nullptr : &*it;
  }

  // Reported and passed over when reporting, else thrown.
  void Fault(const FieldError& fault) {
    if (!context_.report) throw fault;
    context_.report(fault);
  }

  // Keys that name no field are mistakes (a misspelt field would otherwise be ignored silently).
  void Close() {
    Frame& f = frames_.back();
    if (f.object) {
      for (const auto& [key, value] : f.object->items()) {
        bool known = false;
        for (const std::string& n : f.visited) known = known || n == key;
        if (known) continue;
        std::string list;
        for (const std::string& n : f.visited) list += (list.empty() ? "" : ", ") + n;
        Fault(FieldError{Path(key.c_str()), "no such field" + (list.empty() ? std::string(" (this has none)") : " (fields: " + list + ")")});
      }
    }
    if (f.target && f.method && !f.method->empty())
      CheckBinding(*f.target, f.component ? *f.component : std::string(), *f.method, Path("Method"));
  }

  // An event binding (a record of a Target, a Method name and maybe the Component type that has
  // it) must name an operation the target has. A component target that lacks it gives way to a
  // component of the same object that has it, if the field can hold that one.
  static bool Matches(const Component& c, const std::string& type) {
    if (type.empty() || type == c.TypeName()) return true;
    const ComponentType* t = TypeRegistry::Find(type);
    return t && t->is_instance && t->is_instance(c);
  }
  // Tries the target itself first, then the components of its scene object in order, taking the
  // first that fits. A target that yields no object is not checked.
  static void CheckBinding(RefBase& target, const std::string& type, const std::string& method, const std::string& field) {
    Object* o = target.GetObject();
    if (o == nullptr) return;
    auto* c = dynamic_cast<Component*>(o);
    if (c && Matches(*c, type) && TypeRegistry::HasOperation(*c, method)) return;
    SceneObject* owner = c ? &c->GetSceneObject() : dynamic_cast<SceneObject*>(o);
    if (owner) {
      for (size_t i = 0; i < owner->ComponentCount(); ++i) {
        Component& other = owner->ComponentAt(i);
        if (!Matches(other, type) || !TypeRegistry::HasOperation(other, method)) continue;
        // With a scene object as target the reference stays on that object, and finding a
        // component with the operation is enough. With a component as target, the reference moves
        // to the one found; if the field cannot hold it, the search goes on.
        if (c == nullptr || target.Assign(&other)) return;
      }
    }
    // Names the most specific thing known: the requested type, else the component's own type, else
    // the scene object.
    std::string where = !type.empty() ? type
                        : c       ? std::string(c->TypeName())
                        : owner   ? "any component of '" + owner->GetName() + "'"
                                  : std::string("the target");
    throw FieldError{field, "'" + method + "' is not an operation of " + where};
  }

  static constexpr int kMaxIncludes = 64;
  const JsonFieldContext& context_;
  FieldVisitor* outer_ = this;
  std::vector<Frame> frames_;
  int includes_ = 0;
};

// Visits through the reader, handing a fault in any one field to the context's report and going
// on with the next, the reader's nesting put back as it was before that field.
class ReportingReader final : public FieldVisitor {
 public:
  ReportingReader(JsonReader& reader, const JsonFieldContext& context) : r_(reader), context_(context) {
    r_.SetOuter(*this);
  }
  void Field(const char* n, bool& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, int32_t& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, int64_t& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, float& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, double& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, std::string& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, glm::vec2& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, glm::vec3& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, glm::vec4& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, glm::quat& v) override { Try([&] { r_.Field(n, v); }); }
  void Field(const char* n, RefBase& v) override { Try([&] { r_.Field(n, v); }); }
  void EnumField(const char* n, int64_t& v) override { Try([&] { r_.EnumField(n, v); }); }
  void Array(const char* n, ArrayAccess& a) override { Try([&] { r_.Array(n, a); }); }
  bool BeginRecord(const char* n) override {
    bool open = false;
    Try([&] { open = r_.BeginRecord(n); });
    return open;
  }
  void EndRecord() override {
    // The record's own nesting goes whatever its closing check finds.
    const size_t depth = r_.Depth();
    Try([&] { r_.EndRecord(); });
    r_.RestoreDepth(depth - 1);
  }

 private:
  template <class F>
  void Try(F&& f) {
    const size_t depth = r_.Depth();
    try {
      f();
    } catch (const FieldError& e) {
      r_.RestoreDepth(depth);
      context_.report(e);
    }
  }
  JsonReader& r_;
  const JsonFieldContext& context_;
};

}  // namespace

// Starts from zero, so letters not given in the object form are 0: {"y": 2} yields (0, 2, 0).
glm::vec3 JsonVec3(const json& j, const std::string& field) {
  glm::vec3 v{0.0f};
  Parts(j, field, &v.x, 3, "xyz", "[x, y, z]");
  return v;
}

// The form decides the meaning: a list of three is angles, an object is a quaternion. A list of
// four is refused, not read as a quaternion.
glm::quat JsonRotation(const json& j, const std::string& field) {
  if (j.is_array() && j.size() == 3) {
    glm::vec3 e{0.0f};
    Parts(j, field, &e.x, 3, "xyz", "Euler degrees [x, y, z]");
    return QuatFromEuler(e);
  }
  if (j.is_object()) {
    // Starts from the identity, so {} is no rotation. {"y": 1} fills in w = 1, and normalising
    // gives y = w = 0.707, a quarter turn about y.
    float p[4] = {0, 0, 0, 1};
    Parts(j, field, p, 4, "xyzw", "{\"x\", \"y\", \"z\", \"w\"}");
    // The glm constructor takes w first, while p is ordered x, y, z, w.
    glm::quat q(p[3], p[0], p[1], p[2]);
    float len = glm::length(q);
    // Written as a negated comparison so that NaN fails too. The finite test catches components so
    // large that the length overflows.
    if (!(len > 1e-6f) || !std::isfinite(len)) throw FieldError{field, "is not a rotation (zero length)"};
    return q / len;
  }
  Wrong(field, "Euler degrees [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}", j);
}

void ReadJsonFields(const json& fields, const std::function<void(FieldVisitor&)>& walk, const JsonFieldContext& context) {
  JsonReader reader(context);
  if (!context.report) {
    reader.Run(fields, walk);
    return;
  }
  ReportingReader reporting(reader, context);
  try {
    reader.Run(fields, walk);
  } catch (const FieldError& e) {
    context.report(e);
  }
}

}  // namespace platform
