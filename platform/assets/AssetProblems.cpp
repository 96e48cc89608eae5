#include "platform/assets/AssetProblems.h"

#include <algorithm>
#include <cstring>

namespace platform {

void AssetProblems::Report(const AssetError& problem) {
  if (mode_ == Mode::ThrowFirst) throw problem;
  const bool known = std::any_of(problems_.begin(), problems_.end(),
                                 [&](const AssetError& p) { return std::strcmp(p.what(), problem.what()) == 0; });
  if (!known) problems_.push_back(problem);
}

}  // namespace platform
