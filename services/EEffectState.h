#pragma once
// Where a timed screen effect is in its life cycle.
#include <cstdint>

enum class EEffectState : int32_t { Idle = 0, Init = 1, FadeIn = 2, Update = 3, Fadeout = 4, Complete = 5 };
