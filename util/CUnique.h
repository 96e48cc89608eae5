#pragma once
// Ids unique for the life of the process: 0, 1, 2, ...
#include <memory>

class CUnique {
 public:
  static CUnique& GetInstance();
  // The next id.
  int GetUniqueID() { return ID++; }

  int ID = 0;

 private:
  CUnique() = default;
  static inline std::unique_ptr<CUnique> Singleton;
};
