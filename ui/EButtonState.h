#pragma once
// Whether a slide-in widget is shown (Enabled) or hidden (Disabled).
#include <cstdint>

enum class EButtonState : int32_t { Enabled = 0, Disabled = 1 };
