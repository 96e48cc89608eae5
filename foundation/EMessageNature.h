/*
 * Sorts messages for the player by tone, with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

enum class EMessageNature : int32_t { Positive = 0, Negative = 1, Neutral = 2, BreakingNews = 3 };
