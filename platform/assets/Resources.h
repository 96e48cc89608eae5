#pragma once
// The resource folder (assets/Resources): resources by path without extension ("Languages/en",
// "Textures/icon"), loaded once and kept while the Resources live. The kind follows the file:
//   .png .jpg .jpeg .bmp .tga  Texture (the renderer's readable texture), also entered in the
//                              texture library (Textures) under its path, so components that
//                              name textures by key find it
//   .wav .ogg                  AudioClip (an Ogg Vorbis file is decoded whole when loaded)
//   .json with a "type"        a registered resource type (animation clips…), fields as in scenes
//   anything else              TextAsset (the bytes, and as text)
// Resources that are engine objects (sounds, text, typed files) are what {"resource": path} in a
// scene file refers to. Resources made by code (the synthesised sounds) are added by path and found the same way.
// A path never leaves the folder; a missing resource gives nothing and one message on the
// diagnostics log.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/SceneLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Reflection.h"
#include "platform/render/Texture.h"

namespace platform {

class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
  const std::string& Name() const { return name_; }
  const std::string& Bytes() const { return bytes_; }
  const std::string& Text() const { return bytes_; }

 private:
  std::string name_;
  std::string bytes_;
};

class Resources final : public ResourceLookup {
 public:
  explicit Resources(std::filesystem::path folder);
  ~Resources() override;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The last constructed and still alive, or nullptr.
  static Resources* Current();

  const std::filesystem::path& Folder() const { return folder_; }

  // Any file of that name, as text (the translation tables).
  const TextAsset* LoadText(std::string_view path);
  std::shared_ptr<Texture> LoadTexture(std::string_view path);
  AudioClip* LoadAudio(std::string_view path);
  // Whatever the file is (see above), or an added resource.
  Object* Load(std::string_view path);

  // A resource made by code, found under `path` before any file.
  Object& Add(std::string path, std::unique_ptr<Object> resource);
  // The next load of a file reads it again (a level maker edited it). What was loaded before stays
  // alive until the Resources go, since objects may still point at it.
  void ForgetFiles();
  // The game's synthesised sounds: "Sounds/Coin", "Sounds/Hit", "Sounds/Reward".
  void AddSynthesisedSounds();

  Object* FindResource(std::string_view path, std::string& why) override;

  // Typed resource files: {"type": "<name>", "fields": {…}} make a T (an Object with a Visit).
  template <class T>
  static void RegisterType(std::string name) {
    Types()[std::move(name)] = {[] { return std::make_unique<T>(); },
                                [](Object& o, FieldVisitor& v) { static_cast<T&>(o).Visit(v); }};
  }

 private:
  struct TypeEntry {
    std::function<std::unique_ptr<Object>()> create;
    std::function<void(Object&, FieldVisitor&)> walk;
  };
  enum class Kind { Any, Text, Audio };
  static std::map<std::string, TypeEntry, std::less<>>& Types();
  Object* Get(std::string_view path, Kind kind, std::string& why);
  std::unique_ptr<Object> Make(const std::filesystem::path& file, const std::string& path, Kind kind, std::string& why);

  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> added_;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded_;  // by kind and path
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::vector<std::unique_ptr<Object>> forgotten_;  // kept alive after ForgetFiles
  std::set<std::string, std::less<>> loading_;  // typed files being read (a file may not refer to itself)
  Resources* previous_ = nullptr;
};

}  // namespace platform
