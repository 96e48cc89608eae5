#pragma once
// Where the browser build's files live in its virtual file system: the packed assets and fonts
// (read-only, downloaded with the page) and the data folder kept in IndexedDB.
namespace platform::web {

inline constexpr const char* kAssetsFolder = "/assets";
inline constexpr const char* kFontFolder = "/fonts";
inline constexpr const char* kFontFile = "/fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "/fonts/DejaVuSans-Bold.ttf";
inline constexpr const char* kDataFolder = "/data";

}  // namespace platform::web
