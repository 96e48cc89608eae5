#pragma once
#include <cstdint>

// The grade of the last settled pass, waiting for its reward; Idle when there is none.
enum class EPassState : int32_t {
  Idle = 0,
  Great = 1,
  VeryGood = 2,
  Good = 3,
};
