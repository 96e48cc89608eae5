#pragma once
// Where the loaders report faults in authored data. By default the first fault is thrown as it
// always was: a load stops there and takes back what it made. Collecting (the level check,
// --check), every fault is kept and the load goes on past it, leaving out what is bad, so one run
// lists them all. A fault reported again, the same file, object, field and problem (a prefab
// instanced in many places), is kept once, as it was first reported.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/assets/AssetError.h"

namespace platform {

class AssetProblems {
 public:
  enum class Mode { ThrowFirst, Collect };
  explicit AssetProblems(Mode mode = Mode::ThrowFirst) : mode_(mode) {}

  // Throws `problem` in ThrowFirst mode; keeps it in Collect mode.
  void Report(const AssetError& problem);
  bool Collecting() const { return mode_ == Mode::Collect; }

  const std::vector<AssetError>& All() const { return problems_; }
  size_t Count() const { return problems_.size(); }
  bool Empty() const { return problems_.empty(); }
  void Clear() { problems_.clear(); }

 private:
  Mode mode_;
  std::vector<AssetError> problems_;
};

}  // namespace platform
