#include "platform/storage/XmlSerializer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/storage/EnumNames.h"

namespace platform {
namespace {

const char* ElementName(const char* field) { return field[0] == '\0' ? "item" : field; }

class XmlWriter final : public FieldVisitor {
 public:
  XmlWriter(pugi::xml_node root, std::string type) : type_(std::move(type)) { stack_.push_back(root); }

  void Field(const char* name, bool& v) override { Text(name, v ? "true" : "false"); }
  void Field(const char* name, int32_t& v) override { Text(name, std::to_string(v)); }
  void Field(const char* name, int64_t& v) override { Text(name, std::to_string(v)); }
  void Field(const char* name, float& v) override { Text(name, NumberText(v)); }
  void Field(const char* name, double& v) override { Text(name, NumberText(v)); }
  void Field(const char* name, std::string& v) override { Text(name, v); }
  void Field(const char* name, glm::vec2& v) override { Parts(name, &v.x, 2); }
  void Field(const char* name, glm::vec3& v) override { Parts(name, &v.x, 3); }
  void Field(const char* name, glm::vec4& v) override { Parts(name, &v.x, 4); }
  // Copied into x, y, z, w order by name, because the memory order of a glm quaternion depends on
  // how glm is configured.
  void Field(const char* name, glm::quat& v) override {
    float parts[4] = {v.x, v.y, v.z, v.w};
    Parts(name, parts, 4);
  }
  void Field(const char*, RefBase&) override {}
  // Names are looked up by object type and field name; a value without a registered name is
  // written as its number, which the reader accepts as well.
  void EnumField(const char* name, int64_t& v) override {
    const std::string* label = nullptr;
    if (const auto* names = EnumNames::Find(type_, name)) label = EnumNames::Name(*names, v);
    Text(name, label ? *label : std::to_string(v));
  }
  void Array(const char* name, ArrayAccess& a) override {
    // The list element becomes the parent while its entries are visited, so whatever they append
    // lands inside it.
    stack_.push_back(stack_.back().append_child(ElementName(name)));
    for (size_t i = 0; i < a.Size(); ++i) a.VisitElement(*this, i);
    stack_.pop_back();
  }
  bool BeginRecord(const char* name) override {
    stack_.push_back(stack_.back().append_child(ElementName(name)));
    return true;
  }
  void EndRecord() override { stack_.pop_back(); }

 private:
  void Text(const char* name, const std::string& text) {
    stack_.back().append_child(ElementName(name)).append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  void Parts(const char* name, const float* parts, int n) {
    static const char* kNames[] = {"x", "y", "z", "w"};
    pugi::xml_node e = stack_.back().append_child(ElementName(name));
    for (int i = 0; i < n; ++i)
      e.append_child(kNames[i]).append_child(pugi::node_pcdata).set_value(NumberText(parts[i]).c_str());
  }
  std::string type_;
  std::vector<pugi::xml_node> stack_;
};

class XmlReader final : public FieldVisitor {
 public:
  XmlReader(pugi::xml_node root, std::string type) : type_(std::move(type)) { stack_.push_back({root, false}); }

  // A missing element leaves v as it was, while one that is present but empty is an error, since
  // "" is neither true nor false.
  void Field(const char* name, bool& v) override {
    std::string t;
    if (!Text(name, t)) return;
    if (t == "true" || t == "1") {
      v = true;
    } else if (t == "false" || t == "0") {
      v = false;
    } else {
      Fail(name, "'" + t + "' is not true or false");
    }
  }
  void Field(const char* name, int32_t& v) override { Integer(name, v); }
  void Field(const char* name, int64_t& v) override { Integer(name, v); }
  void Field(const char* name, float& v) override {
    // Parsed as a double and then narrowed, so that ToFloat can decide about values at the edge of
    // the float range.
    double d;
    if (Real(name, d)) v = ToFloat(name, d);
  }
  void Field(const char* name, double& v) override { Real(name, v); }
  void Field(const char* name, std::string& v) override { Text(name, v); }
  void Field(const char* name, glm::vec2& v) override { Parts(name, &v.x, 2); }
  void Field(const char* name, glm::vec3& v) override { Parts(name, &v.x, 3); }
  void Field(const char* name, glm::vec4& v) override { Parts(name, &v.x, 4); }
  void Field(const char* name, glm::quat& v) override {
    float parts[4] = {v.x, v.y, v.z, v.w};
    // The glm constructor takes w first, whereas parts holds x, y, z, w.
    if (Parts(name, parts, 4)) v = glm::quat(parts[3], parts[0], parts[1], parts[2]);
  }
  void Field(const char*, RefBase&) override {}
  void EnumField(const char* name, int64_t& v) override {
    std::string t;
    if (!Text(name, t)) return;
    if (const auto* names = EnumNames::Find(type_, name)) {
      if (auto value = EnumNames::Value(*names, t)) {
        v = *value;
        return;
      }
    }
    // Text that is no registered name may still be a plain number, with or without names for this
    // field.
    if (!ParseInt(t, v)) Fail(name, "'" + t + "' is not a value of this enumeration");
  }
  void Array(const char* name, ArrayAccess& a) override {
    pugi::xml_node e = Node(name);
    // A missing list element keeps the current list; one that is present without items resizes it
    // to zero.
    if (!e) return;
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node c = e.child("item"); c; c = c.next_sibling("item")) items.push_back(c);
    a.Resize(items.size());
    path_.push_back(name);
    for (size_t i = 0; i < items.size(); ++i) {
      // The frame is marked as an entry, so the first field visited with an empty name gets the
      // item itself and not a child of it.
      stack_.push_back({items[i], true});
      // Entries count from 0 in error paths, so "item 1" is the second one.
      path_.push_back("item " + std::to_string(i));
      a.VisitElement(*this, i);
      path_.pop_back();
      stack_.pop_back();
    }
    path_.pop_back();
  }
  bool BeginRecord(const char* name) override {
    pugi::xml_node e = Node(name);
    // On false nothing has been pushed, so EndRecord may follow only a true result.
    if (!e) return false;
    path_.push_back(name);
    stack_.push_back({e, false});
    return true;
  }
  void EndRecord() override {
    stack_.pop_back();
    path_.pop_back();
  }

 private:
  struct Frame {
    pugi::xml_node node;
    bool element;  // the node is a list entry itself
  };

  pugi::xml_node Node(const char* name) {
    Frame& f = stack_.back();
    if (name[0] == '\0' && f.element) {
      f.element = false;  // consumed: the entry's own fields are its children
      return f.node;
    }
    return f.node.child(name);
  }
  bool Text(const char* name, std::string& out) {
    pugi::xml_node e = Node(name);
    if (!e) return false;
    out = e.text().get();
    return true;
  }
  template <class I>
  static bool ParseInt(const std::string& t, I& out) {
    I v{};
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return false;
    out = v;
    return true;
  }
  template <class I>
  void Integer(const char* name, I& v) {
    std::string t;
    if (Text(name, t) && !ParseInt(t, v)) Fail(name, "'" + t + "' is not an integer of this size");
  }
  bool Real(const char* name, double& v) {
    std::string t;
    if (!Text(name, t)) return false;
    return RealText(name, t, v);
  }
  bool RealText(const char* name, const std::string& t, double& v) {
    double d = 0;
    auto [end, ec] = FromChars(t.data(), t.data() + t.size(), d);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
      Fail(name, "'" + t + "' is not a number");
      return false;
    }
    v = d;
    return true;
  }
  // Up to half a step past the largest float still rounds to it (the text of FLT_MAX reads so).
  float ToFloat(const char* name, double d) {
    constexpr double kLimit = 3.4028235677973366e38;
    if (std::fabs(d) >= kLimit) Fail(name, "is too large for a float");
    if (std::fabs(d) > std::numeric_limits<float>::max()) d = std::copysign(std::numeric_limits<float>::max(), d);
    return static_cast<float>(d);
  }
  bool Parts(const char* name, float* parts, int n) {
    static const char* kNames[] = {"x", "y", "z", "w"};
    pugi::xml_node e = Node(name);
    if (!e) return false;
    for (int i = 0; i < n; ++i) {
      pugi::xml_node p = e.child(kNames[i]);
      if (!p) continue;
      double d;
      std::string t = p.text().get();
      if (!RealText(name, t, d)) return false;
      parts[i] = ToFloat(name, d);
    }
    return true;
  }
  [[noreturn]] void Fail(const char* name, const std::string& what) {
    std::string where;
    for (const std::string& p : path_)
      if (!p.empty()) where += p + "/";
    where += name;
    if (!where.empty() && where.back() == '/') where.pop_back();
    throw XmlError("field '" + where + "' of " + type_ + ": " + what);
  }
  std::string type_;
  std::vector<Frame> stack_;
  std::vector<std::string> path_;
};

}  // namespace

std::string WriteXmlObject(std::string_view type_name, const FieldWalk& walk) {
  pugi::xml_document doc;
  // The declaration is added by hand because the one save writes by default names only the
  // version, not the encoding. The format flag below tells save not to add its own.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child(std::string(type_name).c_str());
  XmlWriter writer(root, std::string(type_name));
  walk(writer);
  std::ostringstream s;
  doc.save(s, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  return s.str();
}

// Parses the entire text, so a document that is malformed after its root tag also gives an empty
// name.
std::string XmlRootName(std::string_view text) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return {};
  return doc.document_element().name();
}

void ReadXmlObject(std::string_view text, std::string_view type_name, const FieldWalk& walk) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  if (!r) throw XmlError(std::string("not an XML document: ") + r.description() + " at byte " + std::to_string(r.offset));
  pugi::xml_node root = doc.document_element();
  // Compared exactly, case included, and before the walk, so a document of another type changes no
  // field.
  if (std::string_view(root.name()) != type_name)
    throw XmlError("the document holds a '" + std::string(root.name()) + "', not a '" + std::string(type_name) + "'");
  XmlReader reader(root, std::string(type_name));
  // Values go straight into the object as the walk proceeds; an XmlError thrown midway leaves the
  // fields already read with their new values.
  walk(reader);
}

}  // namespace platform
