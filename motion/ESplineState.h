#pragma once

// Whether a follower has read its spline yet.
enum class ESplineState : int { Init = 0, Ready = 1 };
