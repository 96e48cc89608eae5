#include "platform/assets/AssetProblems.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

// The problem without the loader's note of the prefab instance it was reached through.
std::string_view SourceProblem(const AssetError& e) {
  std::string_view p = e.Problem();
  return p.substr(0, p.find(" (prefab instance '"));
}

bool SameSource(const AssetError& a, const AssetError& b) {
  return a.File() == b.File() && a.ObjectPath() == b.ObjectPath() && a.FieldName() == b.FieldName() &&
         SourceProblem(a) == SourceProblem(b) && a.ByteOffset() == b.ByteOffset();
}

}  // namespace

void AssetProblems::Report(const AssetError& problem) {
  if (mode_ == Mode::ThrowFirst) throw problem;
  const bool known = std::any_of(problems_.begin(), problems_.end(),
                                 [&](const AssetError& p) { return SameSource(p, problem); });
  if (!known) problems_.push_back(problem);
}

}  // namespace platform
