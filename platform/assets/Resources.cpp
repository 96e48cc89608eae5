#include "platform/assets/Resources.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/assets/JsonFields.h"
#include "platform/assets/JsonText.h"
#include <stb/stb_image.h>
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/storage/Folders.h"

namespace platform {
namespace {

// Top of a chain: each Resources remembers the one that was current before it. The pointer owns
// nothing.
Resources* current_resources = nullptr;

std::string Lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsPicture(const std::string& ext) {
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tga";
}

// Lower ranks win when several files share a name.
int Rank(const std::string& ext) {
  if (ext == ".json") return 0;
  if (IsPicture(ext)) return 1;
  if (ext == ".wav" || ext == ".ogg") return 2;
  if (ext == ".xml") return 3;
  if (ext == ".txt") return 4;
  return 5;
}

}  // namespace

// A static inside the function is built on first use, so a type can be registered during static
// initialisation whatever order the source files start in.
std::map<std::string, Resources::TypeEntry, std::less<>>& Resources::Types() {
  static std::map<std::string, TypeEntry, std::less<>> types;
  return types;
}

Resources::Resources(std::filesystem::path folder) : folder_(std::move(folder)) {
  previous_ = current_resources;
  current_resources = this;
}

Resources::~Resources() {
  // Destroying an instance that is not the current one leaves the current pointer as it is.
  if (current_resources == this) current_resources = previous_;
}

Resources* Resources::Current() { return current_resources; }

// The resource must not be null, since it is dereferenced on return. Adding under a path already
// in use destroys the object held there, so pointers to it end.
Object& Resources::Add(std::string path, std::unique_ptr<Object> resource) {
  auto& slot = added_[std::move(path)];
  slot = std::move(resource);
  return *slot;
}

void Resources::AddSynthesisedSounds() {
  Add("Sounds/Coin", SynthCoinClip());
  Add("Sounds/Hit", SynthHitClip());
  Add("Sounds/Reward", SynthRewardClip());
}

Object* Resources::Get(std::string_view path, Kind kind, std::string& why) {
  if (auto it = added_.find(path); it != added_.end()) return it->second.get();
  std::string problem = RelativePathProblem(path);
  if (!problem.empty()) {
    why = problem;
    return nullptr;
  }
  const std::string key = std::to_string(static_cast<int>(kind)) + ":" + std::string(path);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second.get();

  // The file of that name without extension, by the ranks above.
  std::filesystem::path wanted = folder_ / std::string(path);
  std::filesystem::path dir = wanted.parent_path();
  const std::string stem = wanted.filename().string();
  std::vector<std::filesystem::path> matches;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path& p = it->path();
    if (p.stem().string() != stem || !p.has_extension()) continue;
    std::string ext = Lower(p.extension().string());
    if (kind == Kind::Any && IsPicture(ext)) continue;  // pictures are textures, loaded by LoadTexture
    if (kind == Kind::Audio && ext != ".wav" && ext != ".ogg") continue;
    matches.push_back(p);
  }
  if (matches.empty()) {
    why = "no such resource in '" + folder_.string() + "'";
    return nullptr;
  }
  std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
    int ra = Rank(Lower(a.extension().string())), rb = Rank(Lower(b.extension().string()));
    return ra != rb ? ra < rb : a.filename() < b.filename();
  });
  if (!loading_.insert(key).second) {
    why = "it refers to itself";
    return nullptr;
  }
  std::unique_ptr<Object> made = Make(matches.front(), std::string(path), kind, why);
  loading_.erase(key);
  if (!made) return nullptr;
  Object* raw = made.get();
  loaded_[key] = std::move(made);
  return raw;
}

std::unique_ptr<Object> Resources::Make(const std::filesystem::path& file, const std::string& path, Kind kind,
                                        std::string& why) {
  std::string problem;
  auto bytes = Files::Read(file, &problem);
  if (!bytes) {
    why = problem;
    return nullptr;
  }
  const std::string ext = Lower(file.extension().string());
  if (kind == Kind::Text) return std::make_unique<TextAsset>(path, std::move(*bytes));
  if (ext == ".wav" || ext == ".ogg") {
    std::string error;
    auto clip = ext == ".wav" ? AudioClip::FromWav(path, *bytes, &error) : AudioClip::FromOgg(path, *bytes, &error);
    if (!clip) why = "'" + file.string() + "' cannot be played: " + error;
    return clip;
  }
  if (ext == ".json") {
    nlohmann::json doc = nlohmann::json::value_t::discarded;
    try {
      doc = ParseJsonText(*bytes, file.string());
    } catch (const AssetError& e) {
      // Text that is no JSON at all is a text resource; JSON with a key given twice is a mistake.
      if (!e.FieldName().empty()) {
        why = e.what();
        return nullptr;
      }
    }
    if (!doc.is_discarded() && doc.is_object() && doc.contains("type")) {
      const nlohmann::json& type = doc["type"];
      auto entry = type.is_string() ? Types().find(type.get<std::string>()) : Types().end();
      if (entry == Types().end()) {
        why = "'" + file.string() + "': field 'type': " + (type.is_string() ? "'" + type.get<std::string>() + "' is not a resource type" : "expects a type name");
        return nullptr;
      }
      for (const auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "type" && key != "fields") {
          why = "'" + file.string() + "': field '" + key + "': no such key (type, fields)";
          return nullptr;
        }
      }
      std::unique_ptr<Object> o = entry->second.create();
      if (auto fields = doc.find("fields"); fields != doc.end()) {
        JsonFieldContext ctx;
        ctx.owner_type = entry->first;
        ctx.resolve = [this](const nlohmann::json& spec, RefBase& ref, const std::string& field) {
          auto r = spec.find("resource");
          if (spec.size() != 1 || r == spec.end() || !r->is_string())
            throw FieldError{field, "a resource file may refer to other resources only ({\"resource\": path})"};
          std::string inner_why;
          Object* target = Get(r->get<std::string>(), Kind::Any, inner_why);
          if (!target) throw FieldError{field, "resource '" + r->get<std::string>() + "': " + inner_why};
          if (!ref.Assign(target)) throw FieldError{field, "resource '" + r->get<std::string>() + "' is not of the kind this field holds"};
        };
        try {
          ReadJsonFields(*fields, [&](FieldVisitor& v) { entry->second.walk(*o, v); }, ctx);
        } catch (const FieldError& e) {
          why = "'" + file.string() + "': field '" + e.field + "': " + e.problem;
          return nullptr;
        }
      }
      return o;
    }
  }
  return std::make_unique<TextAsset>(path, std::move(*bytes));
}

const TextAsset* Resources::LoadText(std::string_view path) {
  std::string why;
  auto* t = dynamic_cast<TextAsset*>(Get(path, Kind::Text, why));
  // The reason is empty when Get succeeded but gave an object of another class, such as an added
  // sound.
  if (!t) Log::DiagError("resource '" + std::string(path) + "' not loaded: " + (why.empty() ? "it is not text" : why));
  return t;
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  auto fail = [&](const std::string& why) {
    Log::DiagError("texture '" + std::string(path) + "' not loaded: " + why);
    return nullptr;
  };
  std::string problem = RelativePathProblem(path);
  if (!problem.empty()) return fail(problem);
  std::filesystem::path wanted = folder_ / std::string(path);
  std::vector<std::filesystem::path> matches;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(wanted.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().stem() == wanted.filename() && IsPicture(Lower(it->path().extension().string())))
      matches.push_back(it->path());
  if (matches.empty()) return fail("no such picture in '" + folder_.string() + "'");
  std::sort(matches.begin(), matches.end());
  auto bytes = Files::Read(matches.front(), &problem);
  if (!bytes) return fail(problem);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  int w = 0, h = 0, n = 0;
  // Checked first: the renderer's loader would stand in a magenta picture for a broken file.
  if (bytes->size() > static_cast<size_t>(INT32_MAX) || !stbi_info_from_memory(data, static_cast<int>(bytes->size()), &w, &h, &n))
    return fail("'" + matches.front().string() + "' is not a picture");
  std::shared_ptr<Texture> t = Texture::LoadFromMemory(data, bytes->size(), std::string(path));
  Textures::Add(std::string(path), t);
  textures_[std::string(path)] = t;
  return t;
}

// Sounds are cached apart from untyped requests, so LoadAudio and Load on the same file give two
// separate clips.
AudioClip* Resources::LoadAudio(std::string_view path) {
  std::string why;
  auto* c = dynamic_cast<AudioClip*>(Get(path, Kind::Audio, why));
  if (!c) Log::DiagError("sound '" + std::string(path) + "' not loaded: " + (why.empty() ? "it is not a sound" : why));
  return c;
}

Object* Resources::Load(std::string_view path) {
  std::string why;
  Object* o = Get(path, Kind::Any, why);
  if (!o) Log::DiagError("resource '" + std::string(path) + "' not loaded: " + why);
  return o;
}

// Logs nothing, so the caller can put the reason into its own message.
Object* Resources::FindResource(std::string_view path, std::string& why) { return Get(path, Kind::Any, why); }

void Resources::ForgetFiles() {
  for (auto& [key, object] : loaded_) forgotten_.push_back(std::move(object));
  loaded_.clear();
}

}  // namespace platform
