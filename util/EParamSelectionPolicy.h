#pragma once

// How CProceduralParam picks within the span that holds a percentage.
enum class EParamSelectionPolicy : int { RandomInSpan = 0, MinSpanVal = 1, MaxSpanVal = 2 };
