#pragma once

// Which way a path follower faces: along the path, or where the object itself points.
enum class EPathFollowMode : int { FollowSplineTangent = 0, FollowGameObjectForward = 1 };
