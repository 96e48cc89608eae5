#pragma once
// One process-wide instance of T, made on first use or loaded from an XML object file.
#include <memory>
#include <string>

#include "app/CNonvolatileAccessor.h"

template <class T>
class CSingleton {
 public:
  static T& GetInstance() {
    if (!Instance()) Instance() = std::make_unique<T>();
    return *Instance();
  }

  // The instance, read from `path` (in the data folder) when there is none yet; nullptr when the
  // file does not exist (a later call tries the file again).
  static T* GetSavedInstance(const std::string& path) {
    if (!Instance()) {
      bool is_loaded = false;
      Instance() = CNonvolatileAccessor<T>::Read(path, is_loaded);
    }
    return Instance().get();
  }

  static bool Save(const std::string& Path) {
    if (!Instance()) return false;
    return CNonvolatileAccessor<T>::Write(*Instance(), Path);
  }

  // Forgets the instance (tests that play a second run of the process).
  static void Drop() { Instance().reset(); }

 private:
  static std::unique_ptr<T>& Instance() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};
