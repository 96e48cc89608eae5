#pragma once
// One object of type T kept as an XML file: the root element named after the type, one child
// element per reflected field, UTF-8. Relative names live in the data folder and never leave it.
// T names itself (TypeName() or StaticTypeName()) and lists its fields (Reflect or Visit).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"
#include "platform/storage/XmlSerializer.h"

template <class T>
class CNonvolatileAccessor {
 public:
  static bool IsExist(const std::filesystem::path& abs_path) { return platform::Files::Exists(abs_path); }

  static bool IsExistRelative(const std::string& rel_path) {
    platform::Log::Info("Read Attempt: " + JoinedText(rel_path));
    std::optional<std::filesystem::path> path = InData(rel_path);
    return path && IsExist(*path);
  }

  static bool Write(T& val, const std::string& file_name) {
    std::optional<std::filesystem::path> path = InData(file_name);
    return path && WriteAbsolute(val, *path);
  }

  // False (reported) when the file cannot be written. The file is replaced as a whole (a
  // temporary file renamed over it), so a kill mid-write leaves the old one, never half a file.
  static bool WriteAbsolute(T& val, const std::filesystem::path& absolute_path) {
    return platform::Files::WriteAtomically(absolute_path, platform::ToXml(val));
  }

  static std::unique_ptr<T> Read(const std::string& file_name, bool& is_loaded) {
    is_loaded = false;
    std::optional<std::filesystem::path> path = InData(file_name);
    if (!path) return nullptr;
    return ReadAbsoulte(*path, is_loaded);
  }

  // Nothing when there is no file. A file that is not a T is reported, naming the file, and
  // reads as nothing: a damaged save never stops the game.
  static std::unique_ptr<T> ReadAbsoulte(const std::filesystem::path& absolute_path, bool& is_loaded) {
    is_loaded = false;
    platform::Log::Info("Read Attempt: " + absolute_path.string());
    if (!IsExist(absolute_path)) return nullptr;
    std::optional<std::string> text = platform::Files::Read(absolute_path);
    if (!text) {
      platform::Log::DiagError("XML object file '" + absolute_path.string() + "' cannot be read");
      return nullptr;
    }
    return FromText(*text, absolute_path.string(), is_loaded);
  }

  static std::unique_ptr<T> ReadAbsoulteFromStreamingAsset(const std::filesystem::path& absolute_path,
                                                           bool& is_loaded) {
#ifdef __ANDROID__
    return ReadOnAndroid(absolute_path, is_loaded);
#else
    return ReadAbsoulte(absolute_path, is_loaded);
#endif
  }

  // A packaged file read in one blocking call. Where the packaged folder is a plain folder (every
  // build this engine makes) the request is a file read; the outcome is the same: nothing unless
  // the whole file arrived.
  static std::unique_ptr<T> ReadOnAndroid(const std::filesystem::path& absolute_path, bool& is_loaded) {
    is_loaded = false;
    std::optional<std::string> bytes = platform::Files::Read(absolute_path);
    if (!bytes) return nullptr;
    return FromText(*bytes, absolute_path.string(), is_loaded);
  }

 private:
  static std::string JoinedText(const std::string& rel) {
    const platform::Folders* f = platform::Folders::Current();
    return (f ? f->DataText() : platform::Folders::DefaultDataFolder().string()) + "/" + rel;
  }
  static std::optional<std::filesystem::path> InData(const std::string& rel) {
    const platform::Folders* f = platform::Folders::Current();
    return platform::Folders::Inside(f ? f->Data() : platform::Folders::DefaultDataFolder(), rel, "data folder");
  }
  static std::unique_ptr<T> FromText(const std::string& text, const std::string& where, bool& is_loaded) {
    auto value = std::make_unique<T>();
    try {
      platform::FromXml(text, *value);
    } catch (const std::exception& e) {
      platform::Log::DiagError("XML object file '" + where + "' is not a readable object: " + e.what());
      return nullptr;
    }
    is_loaded = true;
    return value;
  }
};
