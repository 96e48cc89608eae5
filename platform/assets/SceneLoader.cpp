#include "platform/assets/SceneLoader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/assets/JsonFields.h"
#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/Folders.h"

namespace platform {

using nlohmann::json;

struct SceneLoader::State {
  std::filesystem::path assets;
  ResourceLookup* resources = nullptr;
  const ProjectSettings* project = nullptr;
  std::map<std::string, std::shared_ptr<const json>, std::less<>> documents;  // parsed files by path
  std::map<std::string, Handle, std::less<>> templates;                       // prefab templates by path
  AssetProblems* problems = nullptr;                                          // nullptr: throw the first
};

namespace {

// Depth 128 still passes and 129 is refused. Entering a prefab file counts as one level too.
constexpr int kMaxDepth = 128;        // nested children and prefab instances
// Counts prefab files open at the same time: with 16 on the stack, a 17th is refused.
constexpr int kMaxPrefabNesting = 16;

struct FileCtx {
  std::string file;
  std::string used_by;  // " (prefab instance 'X' in scenes/A.json)" for messages
  std::vector<SceneObject*> roots;
  mutable std::unordered_set<const SceneObject*> root_set;  // the same, for paths (a scan of roots per object is quadratic)
  std::shared_ptr<const ObjectSource> source;  // of the top-level object being built
  struct Pending {
    SceneObject* object;
    Component* component;
    const json* fields;
  };
  std::vector<Pending> pending;
};

// One load: everything it makes, so a failure can take all of it back.
class Builder {
 public:
  Builder(SceneLoader::State& state, World& world, const ProjectSettings* project)
      : st_(state), world_(world), project_(project) {}

  // Top-level objects of a scene file.
  std::vector<SceneObject*> Scene(const std::string& file, const json* preparsed) {
    std::shared_ptr<const json> keep;
    const json& doc = preparsed ? *preparsed : *(keep = Document(file));
    FileCtx ctx{file, "", {}, {}, {}, {}};
    if (!doc.is_object()) throw Error(ctx, "", "", "expects an object with \"objects\", found " + JsonKind(doc));
    const json* objects = nullptr;
    for (const auto& [key, value] : doc.items()) {
      if (key == "objects") {
        objects = &value;
      } else if (key != "version") {
        Report(Error(ctx, "", key, "no such key in a scene file (objects, version)"));
      }
    }
    Guard([&] { CheckVersion(ctx, doc); });
    if (objects == nullptr) throw Error(ctx, "", "objects", "is missing");
    if (!objects->is_array()) throw Error(ctx, "", "objects", "expects a list of objects, found " + JsonKind(*objects));
    for (size_t i = 0; i < objects->size(); ++i)
      Guard([&] { BuildObject(ctx, (*objects)[i], nullptr, false, 0, "objects[" + std::to_string(i) + "]", true); });
    ApplyFields(ctx);
    return ctx.roots;
  }

  SceneObject& PrefabInstance(const std::string& file, SceneObject* parent, bool as_template) {
    outside_parent_ = parent;
    return BuildPrefabFile(file, parent, as_template, 0, "");
  }

  SceneObject& Template(const std::string& file) {
    auto it = st_.templates.find(file);
    if (it != st_.templates.end()) {
      // If the handle no longer leads to an object, the stale entry is dropped and the template is
      // built anew.
      if (auto* o = dynamic_cast<SceneObject*>(ObjectTable::Get(it->second))) return *o;
      st_.templates.erase(it);
    }
    return BuildPrefabFile(file, nullptr, true, 0, "", /*cache_as_template=*/true);
  }

  // Top-level objects get their active flags once the whole load is built (hooks run then).
  void Finish() {
    world_.ActivateRootsTogether(desired_active_);
    desired_active_.clear();
  }

  // Takes back everything this load made.
  void Undo() {
    // Newest first. Going through handles skips objects that are already gone, for example because
    // a creation hook or an earlier step here destroyed them.
    for (auto it = made_top_.rbegin(); it != made_top_.rend(); ++it)
      if (auto* o = dynamic_cast<SceneObject*>(ObjectTable::Get(*it))) world_.DestroyImmediate(*o);
    for (Handle h : made_templates_)
      if (auto* o = dynamic_cast<SceneObject*>(ObjectTable::Get(h))) world_.DestroyImmediate(*o);
    // The cache entries must go as well, or a later Template call would look up what this failed
    // load had made.
    for (const std::string& path : new_templates_) {
      auto it = st_.templates.find(path);
      if (it == st_.templates.end()) continue;
      if (auto* o = dynamic_cast<SceneObject*>(ObjectTable::Get(it->second))) world_.DestroyImmediate(*o);
      st_.templates.erase(it);
    }
  }

 private:
  // Adds who uses the prefab, so a fault inside a shared prefab file also names the instance that
  // led to it.
  AssetError Error(const FileCtx& ctx, const std::string& object, const std::string& field, const std::string& problem) {
    return AssetError(ctx.file, object, field, problem + ctx.used_by);
  }

  // A fault: thrown without a collecting sink, else kept and the load goes on.
  void Report(const AssetError& e) {
    if (!st_.problems) throw e;
    st_.problems->Report(e);
  }
  // Runs one part of the load (an object, a component, an override); collecting, a fault in it is
  // kept and the load goes on with the next part.
  template <class F>
  void Guard(F&& f) {
    if (!st_.problems || !st_.problems->Collecting()) {
      f();
      return;
    }
    try {
      f();
    } catch (const AssetError& e) {
      st_.problems->Report(e);
    }
  }

  void CheckVersion(const FileCtx& ctx, const json& doc) {
    auto v = doc.find("version");
    // A missing version is accepted. The number must be an integer, so 1 passes while 1.0 and "1"
    // are refused.
    if (v != doc.end() && (!v->is_number_integer() || v->get<int64_t>() != 1))
      throw Error(ctx, "", "version", "only version 1 is known");
  }

  std::shared_ptr<const json> Document(const std::string& file) {
    auto it = st_.documents.find(file);
    if (it != st_.documents.end()) return it->second;
    std::string problem = RelativePathProblem(file);
    if (!problem.empty()) throw AssetError(file, "", "", problem);
    std::filesystem::path full = st_.assets / file;
    std::string read_problem;
    auto text = Files::Read(full, &read_problem);
    if (!text) throw AssetError(file, "", "", read_problem);
    auto doc = std::make_shared<json>(ParseJsonText(*text, file));
    st_.documents[file] = doc;
    return doc;
  }

  // The object's path from the top of its file ("Course/Disc A/Ring").
  static std::string PathIn(const FileCtx& ctx, const SceneObject* o) {
    std::string path;
    // The set of roots is made on the first message that needs it; roots only grow.
    for (size_t i = ctx.root_set.size(); i < ctx.roots.size(); ++i) ctx.root_set.insert(ctx.roots[i]);
    for (const SceneObject* p = o; p; p = p->Parent()) {
      path = path.empty() ? p->GetName() : p->GetName() + "/" + path;
      if (ctx.root_set.count(p)) break;
    }
    return path;
  }

  SceneObject& NewObject(const std::string& name, SceneObject* parent, bool as_template) {
    // Everything this load makes hangs under nothing, under an object it made, or (one prefab
    // instance) under the parent it was given.
    const bool load_root = parent == nullptr || parent == outside_parent_;
    if (as_template) {
      SceneObject& o = world_.CreateTemplate(name);
      if (parent) o.SetParent(parent, false);
      if (load_root) made_templates_.push_back(o.GetHandle());
      return o;
    }
    SceneObject& o = world_.CreateObject(name, parent);
    if (load_root) {
      // Inactive until the whole load exists, so no creation hook sees half a scene.
      o.SetActive(false);
      desired_active_.emplace_back(&o, true);
      made_top_.push_back(o.GetHandle());
    }
    return o;
  }

  void SetActiveFlag(SceneObject& o, bool active) {
    // Only the load's top-level objects wait for their flag, and the one asked for is almost
    // always the last made: from the back, so a large scene stays linear.
    const bool top = o.Parent() == nullptr || o.Parent() == outside_parent_;
    for (auto it = desired_active_.rbegin(); top && it != desired_active_.rend(); ++it) {
      if (it->first == &o) {
        it->second = active;
        return;
      }
    }
    o.SetActive(active);
  }

  // Returns a reference into the document without a copy. Callers check for a string first, as
  // get_ref throws on another type.
  static const std::string& Str(const FileCtx&, const json& j) { return j.get_ref<const std::string&>(); }

  // name, tag, layer, active and transform keys, on a new object or on an existing one.
  void ApplyCommon(FileCtx& ctx, SceneObject& o, const json& j) {
    // The name first, so messages about the other keys name the object.
    if (auto n = j.find("name"); n != j.end() && n->is_string()) o.SetName(n->get<std::string>());
    for (const auto& [key, value] : j.items()) {
      try {
        if (key == "name") {
          if (!value.is_string()) throw FieldError{key, "expects a string, found " + JsonKind(value)};
          o.SetName(value.get<std::string>());
        } else if (key == "tag") {
          if (!value.is_string()) throw FieldError{key, "expects a string, found " + JsonKind(value)};
          const std::string& tag = Str(ctx, value);
          if (project_ && !project_->HasTag(tag)) throw FieldError{key, "'" + tag + "' is not a tag of the project"};
          o.SetTag(tag);
        } else if (key == "layer") {
          int layer = -1;
          if (value.is_number_integer()) {
            int64_t n = value.get<int64_t>();
            if (n < 0 || n > 31) throw FieldError{key, std::to_string(n) + " is not a layer (0 to 31)"};
            layer = static_cast<int>(n);
          } else if (value.is_string()) {
            if (!project_) throw FieldError{key, "layer names need the project settings; give the number"};
            layer = project_->LayerNumber(Str(ctx, value));
            if (layer < 0) throw FieldError{key, "'" + Str(ctx, value) + "' is not a layer of the project"};
          } else {
            throw FieldError{key, "expects a layer number or name, found " + JsonKind(value)};
          }
          o.SetLayer(layer);
        } else if (key == "active") {
          if (!value.is_boolean()) throw FieldError{key, "expects true or false, found " + JsonKind(value)};
          SetActiveFlag(o, value.get<bool>());
        } else if (key == "position") {
          o.GetTransform().SetLocalPosition(JsonVec3(value, key));
        } else if (key == "rotation") {
          o.GetTransform().SetLocalRotation(JsonRotation(value, key));
        } else if (key == "scale") {
          const glm::vec3 scale = JsonVec3(value, key);
          // Zero flattens an object beyond use and a negative scale turns it inside out (its
          // faces are culled, its collider is not mirrored): both are mistakes, not a look.
          if (!(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f))
            throw FieldError{key, "expects sizes above 0, found " + value.dump()};
          o.GetTransform().SetLocalScale(scale);
        }
      } catch (const FieldError& e) {
        Report(Error(ctx, PathIn(ctx, &o), e.field, e.problem));
      }
    }
  }

  static std::string NameOf(const std::string& name) { return name; }
  template <class F>
  static std::string NameOf(const F& make) {
    return make();
  }

  static bool IsCommonKey(const std::string& k) {
    return k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" || k == "rotation" ||
           k == "scale" || k == "children";
  }

  template <class ObjectName>
  void CheckKeys(FileCtx& ctx, const json& j, const ObjectName& object, bool instance, bool override_entry) {
    for (const auto& [key, value] : j.items()) {
      (void)value;
      if (IsCommonKey(key) || key == "components") continue;
      if ((instance || override_entry) && key == "addComponents") continue;
      if (instance && (key == "prefab" || key == "overrides")) continue;
      std::string known = "name, tag, layer, active, position, rotation, scale, children, components";
      if (instance || override_entry) known += ", addComponents";
      if (instance) known += ", prefab, overrides";
      Report(Error(ctx, NameOf(object), key, "no such key here (" + known + ")"));
    }
  }

  // `file_root`: a top-level object of its file (paths in messages and references start there).
  SceneObject& BuildObject(FileCtx& ctx, const json& j, SceneObject* parent, bool as_template, int depth,
                           const std::string& where, bool file_root = false) {
    // The object's path before it exists, for messages; made only when needed (a string per
    // object would be most of the cost of a large scene).
    auto guess = [&] {
      return (parent ? PathIn(ctx, parent) + "/" : "") +
             (j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : where);
    };
    if (!j.is_object()) throw Error(ctx, guess(), "", "expects an object, found " + JsonKind(j));
    if (depth > kMaxDepth) throw Error(ctx, guess(), "children", "objects nest deeper than " + std::to_string(kMaxDepth));
    const bool instance = j.contains("prefab");
    CheckKeys(ctx, j, guess, instance, false);

    SceneObject* made;
    if (instance) {
      const json& p = j["prefab"];
      if (!p.is_string()) throw Error(ctx, guess(), "prefab", "expects a prefab file path, found " + JsonKind(p));
      std::string used_by = " (prefab instance '" + guess() + "' in " + ctx.file + ")";
      made = &BuildPrefabFile(p.get<std::string>(), parent, as_template, depth + 1, used_by);
    } else {
      made = &NewObject("Object", parent, as_template);
    }
    SceneObject& o = *made;
    if (file_root) {
      ctx.roots.push_back(&o);
    }
    ApplyCommon(ctx, o, j);
    // Messages about its fields at run time name this file (an instance keeps its prefab's).
    if (file_root && !instance) ctx.source = std::make_shared<const ObjectSource>(ObjectSource{ctx.file, o.GetName()});
    if (!o.Source()) o.SetSource(ctx.source);

    if (instance) {
      const std::string path = PathIn(ctx, &o);
      // Overrides name objects of the prefab by their paths in it, looked up before any renaming.
      if (auto ov = j.find("overrides"); ov != j.end()) {
        if (!ov->is_object()) throw Error(ctx, path, "overrides", "expects an object of paths, found " + JsonKind(*ov));
        std::vector<std::pair<SceneObject*, const json*>> targets;
        for (const auto& item : ov->items()) {
          const std::string& sub = item.key();
          const json& entry = item.value();
          Guard([&] {
            SceneObject* t = (sub.empty() || sub == ".") ? &o : o.FindByPath(sub);
            if (t == nullptr) throw Error(ctx, path, "overrides." + sub, "the prefab has no object '" + sub + "'");
            if (!entry.is_object()) throw Error(ctx, path, "overrides." + sub, "expects an object, found " + JsonKind(entry));
            CheckKeys(ctx, entry, path + "/" + sub, false, true);
            targets.emplace_back(t, &entry);
          });
        }
        for (const auto& target : targets) {
          SceneObject* t = target.first;
          const json* entry = target.second;
          Guard([&] {
            ApplyCommon(ctx, *t, *entry);
            Components(ctx, *t, *entry, /*patch=*/true, as_template);
            Children(ctx, *t, *entry, as_template, depth);
          });
        }
      }
      Components(ctx, o, j, /*patch=*/true, as_template);
    } else {
      Components(ctx, o, j, /*patch=*/false, as_template);
    }
    Children(ctx, o, j, as_template, depth);
    return o;
  }

  void Children(FileCtx& ctx, SceneObject& o, const json& j, bool as_template, int depth) {
    auto ch = j.find("children");
    if (ch == j.end()) return;
    if (!ch->is_array()) throw Error(ctx, PathIn(ctx, &o), "children", "expects a list of objects, found " + JsonKind(*ch));
    for (size_t i = 0; i < ch->size(); ++i)
      Guard([&] { BuildObject(ctx, (*ch)[i], &o, as_template, depth + 1, "children[" + std::to_string(i) + "]"); });
  }

  // The exact name is tried first. Otherwise the registry's own test decides, so a component can
  // match under a type name other than its own.
  static bool IsOfType(const Component& c, const std::string& type) {
    if (type == c.TypeName()) return true;
    const ComponentType* t = TypeRegistry::Find(type);
    return t && t->is_instance && t->is_instance(c);
  }

  // "components" makes new components (or, on prefab instances and overrides, changes existing
  // ones); "addComponents" adds to an instance.
  void Components(FileCtx& ctx, SceneObject& o, const json& j, bool patch, bool as_template) {
    (void)as_template;
    for (const char* key : {"components", "addComponents"}) {
      auto list = j.find(key);
      if (list == j.end()) continue;
      auto path = [&] { return PathIn(ctx, &o); };  // for messages only
      if (!list->is_array()) throw Error(ctx, path(), key, "expects a list of components, found " + JsonKind(*list));
      const bool changing = patch && std::string_view(key) == "components";
      for (size_t i = 0; i < list->size(); ++i) Guard([&] {
        const json& c = (*list)[i];
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!c.is_object()) throw Error(ctx, path(), at, "expects an object, found " + JsonKind(c));
        auto type_it = c.find("type");
        if (type_it == c.end() || !type_it->is_string()) throw Error(ctx, path(), at + ".type", "a component needs its type name");
        const std::string type = type_it->get<std::string>();
        for (const auto& [k, v] : c.items()) {
          (void)v;
          if (k == "type" || k == "enabled" || k == "fields" || (changing && k == "index")) continue;
          Report(Error(ctx, path(), at + "." + k, std::string("no such key in a component (type, enabled, fields") +
                                                      (changing ? ", index)" : ")")));
        }
        Component* comp = nullptr;
        if (changing) {
          int64_t index = 0;
          if (auto ix = c.find("index"); ix != c.end()) {
            if (!ix->is_number_integer() || ix->get<int64_t>() < 0) throw Error(ctx, path(), at + ".index", "expects a number from 0");
            index = ix->get<int64_t>();
          }
          int64_t seen = 0;
          for (size_t k = 0; k < o.ComponentCount() && comp == nullptr; ++k)
            if (IsOfType(o.ComponentAt(k), type) && seen++ == index) comp = &o.ComponentAt(k);
          if (comp == nullptr)
            throw Error(ctx, path(), at + ".type", "the object has no " + type + (index ? " number " + std::to_string(index) : "") +
                                                     " to change (use addComponents to add one)");
        } else {
          std::unique_ptr<Component> made = TypeRegistry::Create(type);
          if (!made) throw Error(ctx, path(), at + ".type", "unknown component type '" + type + "'");
          comp = &o.AttachComponent(std::move(made));
        }
        if (auto en = c.find("enabled"); en != c.end()) {
          if (!en->is_boolean()) {
            Report(Error(ctx, path(), std::string(comp->TypeName()) + ".enabled", "expects true or false, found " + JsonKind(*en)));
          } else {
            comp->SetEnabled(en->get<bool>());
          }
        }
        if (auto f = c.find("fields"); f != c.end()) ctx.pending.push_back({&o, comp, &*f});
      });
    }
  }

  SceneObject& BuildPrefabFile(const std::string& file, SceneObject* parent, bool as_template, int depth,
                               const std::string& used_by, bool cache_as_template = false) {
    for (const std::string& p : prefab_stack_) {
      if (p == file) {
        std::string chain;
        for (const std::string& q : prefab_stack_) chain += q + " > ";
        throw AssetError(file, "", "", "the prefab contains itself (" + chain + file + ")" + used_by);
      }
    }
    if (static_cast<int>(prefab_stack_.size()) >= kMaxPrefabNesting)
      throw AssetError(file, "", "", "prefabs nest deeper than " + std::to_string(kMaxPrefabNesting) + used_by);
    std::shared_ptr<const json> doc = Document(file);
    FileCtx ctx{file, used_by, {}, {}, {}, {}};
    if (!doc->is_object()) throw Error(ctx, "", "", "expects an object with \"root\", found " + JsonKind(*doc));
    const json* root = nullptr;
    for (const auto& [key, value] : doc->items()) {
      if (key == "root") {
        root = &value;
      } else if (key != "version") {
        Report(Error(ctx, "", key, "no such key in a prefab file (root, version)"));
      }
    }
    Guard([&] { CheckVersion(ctx, *doc); });
    if (root == nullptr) throw Error(ctx, "", "root", "is missing");
    prefab_stack_.push_back(file);
    SceneObject& o = BuildObject(ctx, *root, parent, as_template, depth, "root", true);
    prefab_stack_.pop_back();
    if (cache_as_template) {
      // Cached before its fields are read, so a prefab may refer to its own template.
      st_.templates[file] = o.GetHandle();
      new_templates_.push_back(file);
    }
    ApplyFields(ctx);
    return o;
  }

  void ApplyFields(FileCtx& ctx) {
    // Indexes: resolving a prefab reference builds another file, which has its own list.
    for (size_t i = 0; i < ctx.pending.size(); ++i) {
      FileCtx::Pending p = ctx.pending[i];
      JsonFieldContext fc;
      fc.owner_type = p.component->TypeName();
      fc.resolve = [&](const json& spec, RefBase& ref, const std::string& field) { Resolve(ctx, spec, ref, field); };
      fc.include = [&](const std::string& path, const std::string& field) -> const json& {
        try {
          return *Document(path);  // the document cache keeps it alive
        } catch (const AssetError& e) {
          throw FieldError{field, std::string("cannot include: ") + e.what()};
        }
      };
      const auto fault = [&](const FieldError& e) {
        return Error(ctx, PathIn(ctx, p.object), std::string(p.component->TypeName()) + (e.field.empty() ? ".fields" : "." + e.field), e.problem);
      };
      if (st_.problems && st_.problems->Collecting()) fc.report = [&](const FieldError& e) { Report(fault(e)); };
      try {
        ReadJsonFields(*p.fields, [&](FieldVisitor& v) { p.component->Reflect(v); }, fc);
      } catch (const FieldError& e) {
        Report(fault(e));
      }
    }
  }

  // "Course/Disc A/Ring" splits into the root name "Course" and the rest "Disc A/Ring". Roots may
  // share a name, so a root without the rest does not end the search.
  SceneObject* FindInFile(const FileCtx& ctx, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Without a slash the position is npos, and npos + 1 wraps to 0, which would give the whole
    // path again as the rest.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* r : ctx.roots) {
      if (r->GetName() != first) continue;
      if (rest.empty()) return r;
      if (SceneObject* found = r->FindByPath(rest)) return found;
    }
    return nullptr;
  }

  // Turns a reference such as {"prefab": path, "component": type} into an object and assigns it.
  // Returning means ref was assigned; each other way out throws a FieldError.
  void Resolve(FileCtx& ctx, const json& spec, RefBase& ref, const std::string& field) {
    const json* component = nullptr;
    const json* target = nullptr;
    std::string kind;
    // All keys are gathered before any is used, because the meaning of "component" depends on
    // which target stands beside it.
    for (const auto& [key, value] : spec.items()) {
      if (key == "component") {
        component = &value;
      } else if (key == "ref" || key == "prefab" || key == "resource") {
        if (target) throw FieldError{field, "a reference names one of ref, prefab or resource"};
        target = &value;
        kind = key;
      } else {
        throw FieldError{field, "no such key in a reference '" + key + "' (ref, prefab, resource, component)"};
      }
    }
    if (!target) throw FieldError{field, "a reference needs ref, prefab or resource"};
    if (!target->is_string()) throw FieldError{field, kind + " expects a path, found " + JsonKind(*target)};
    const std::string& path = target->get_ref<const std::string&>();
    if (component && !component->is_string()) throw FieldError{field, "component expects a type name, found " + JsonKind(*component)};

    if (kind == "resource") {
      if (component) throw FieldError{field, "a resource reference takes no component"};
      if (!st_.resources) throw FieldError{field, "no resource folder is available for '" + path + "'"};
      std::string why;
      Object* r = st_.resources->FindResource(path, why);
      if (!r) throw FieldError{field, "resource '" + path + "': " + why};
      if (!ref.Assign(r)) throw FieldError{field, "resource '" + path + "' is not of the kind this field holds"};
      return;
    }
    SceneObject* o = nullptr;
    if (kind == "ref") {
      // Only objects below this file's roots are found, so a prefab cannot reach into the scene
      // that uses it.
      o = FindInFile(ctx, path);
      if (!o) throw FieldError{field, "no object '" + path + "' in this file"};
    } else {
      try {
        // May build another file in the middle of this one. It uses the same Builder, so a later
        // failure undoes that template too. For a reference to itself, the template returned may
        // still have unread fields.
        o = &Template(path);
      } catch (const AssetError& e) {
        throw FieldError{field, "prefab '" + path + "' failed: " + e.what()};
      }
    }
    const std::string what = kind == "ref" ? "'" + path + "'" : "prefab '" + path + "'";
    if (component) {
      const std::string type = component->get<std::string>();
      // Both tests must pass: the type must match and the field must accept it. A component the
      // field refuses does not stop the search.
      for (size_t i = 0; i < o->ComponentCount(); ++i)
        if (IsOfType(o->ComponentAt(i), type) && ref.Assign(&o->ComponentAt(i))) return;
      throw FieldError{field, what + " has no " + type + " this field can hold"};
    }
    // The object itself, else its first component of the kind the field holds.
    if (ref.Assign(o)) return;
    for (size_t i = 0; i < o->ComponentCount(); ++i)
      if (ref.Assign(&o->ComponentAt(i))) return;
    throw FieldError{field, what + " has no component of the kind this field holds"};
  }

  SceneLoader::State& st_;
  World& world_;
  const ProjectSettings* project_;
  std::vector<std::pair<SceneObject*, bool>> desired_active_;
  std::vector<Handle> made_top_;
  std::vector<Handle> made_templates_;
  const SceneObject* outside_parent_ = nullptr;
  std::vector<std::string> new_templates_;
  std::vector<std::string> prefab_stack_;
};

// Runs one load; on any fault takes back what it made and throws one AssetError.
template <class F>
auto Guarded(Builder& b, const std::string& file, F&& f) -> decltype(f()) {
  try {
    // The callers return a pointer or a vector, because auto drops a reference and would copy the
    // object itself.
    auto result = f();
    // Inside the try block, so an exception that comes out of activation also leads to Undo.
    b.Finish();
    return result;
  } catch (const AssetError&) {
    b.Undo();
    throw;
  } catch (const std::exception& e) {
    // Anything else a component's field code throws still ends as one message.
    b.Undo();
    throw AssetError(file, "", "", e.what());
  }
}

// Each template is destroyed through its own world, which need not be the one being loaded into.
// Handles whose object is gone are skipped.
void ReleaseTemplatesOf(SceneLoader::State& st) {
  for (auto& [path, handle] : st.templates)
    if (auto* o = dynamic_cast<SceneObject*>(ObjectTable::Get(handle))) o->GetWorld().DestroyImmediate(*o);
  st.templates.clear();
}

std::vector<SceneObject*> LoadSceneWith(SceneLoader::State& st, World& world, const ProjectSettings* project,
                                        const std::string& file, const json* preparsed) {
  Builder b(st, world, project);
  return Guarded(b, file, [&] { return b.Scene(file, preparsed); });
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assets_folder, ResourceLookup* resources, const ProjectSettings* project)
    : state_(std::make_shared<State>()) {
  state_->assets = std::move(assets_folder);
  state_->resources = resources;
  state_->project = project;
}

SceneLoader::~SceneLoader() = default;

std::vector<SceneObject*> SceneLoader::LoadScene(World& world, std::string_view scene_file) {
  return LoadSceneWith(*state_, world, state_->project, std::string(scene_file), nullptr);
}

std::vector<SceneObject*> SceneLoader::LoadSceneText(World& world, std::string_view label, std::string_view text) {
  json doc = ParseJsonText(text, std::string(label));
  return LoadSceneWith(*state_, world, state_->project, std::string(label), &doc);
}

// With a parent that already exists, the instance still counts as a top object of this load: it
// stays inactive until built, and Undo removes it without touching the parent.
SceneObject& SceneLoader::InstantiatePrefab(World& world, std::string_view prefab_file, SceneObject* parent) {
  Builder b(*state_, world, state_->project);
  const std::string file(prefab_file);
  return *Guarded(b, file, [&] { return &b.PrefabInstance(file, parent, false); });
}

// Repeated calls give the same object while it lives; it is built again after ReleaseTemplates.
SceneObject& SceneLoader::PrefabTemplate(World& world, std::string_view prefab_file) {
  Builder b(*state_, world, state_->project);
  const std::string file(prefab_file);
  return *Guarded(b, file, [&] { return &b.Template(file); });
}

// Parsed documents are kept, so building a template again does not read its file again.
void SceneLoader::ReleaseTemplates() { ReleaseTemplatesOf(*state_); }

void SceneLoader::SetProblems(AssetProblems* problems) { state_->problems = problems; }

void SceneLoader::ForgetFiles() { state_->documents.clear(); }

std::vector<SceneEntry> SceneLoader::BuildList() const {
  if (!state_->project) return {};
  return BuildList(*state_->project);
}

std::vector<SceneEntry> SceneLoader::BuildList(const ProjectSettings& project) const {
  // A shared copy, so the callbacks do not depend on how long the caller's settings live.
  auto settings = std::make_shared<const ProjectSettings>(project);
  std::vector<SceneEntry> out;
  for (size_t i = 0; i < settings->scenes.size(); ++i) {
    std::string file = settings->scenes[i];
    // Names and files are paired by index, so scene_names must be at least as long as scenes. The
    // callback holds the State and the settings copy by shared_ptr.
    out.push_back({settings->scene_names[i], [state = state_, settings, file](World& world) {
                     // The previous scene is gone by now; so are the templates made for it.
                     ReleaseTemplatesOf(*state);
                     // Tags and layers are checked against the copied settings, not the project
                     // given to the constructor. The returned roots are not needed here, as the
                     // world holds the objects.
                     LoadSceneWith(*state, world, settings.get(), file, nullptr);
                   }});
  }
  return out;
}

}  // namespace platform
