#pragma once
// The physics sandbox's patrol: a closed spline round the arena, drawn on the ground, and a ball
// that rolls round it, so the feel of a flicked disc can be tried against something that moves
// (and the path and its follower can be seen at work).

namespace platform {
class World;
}

namespace game {

// Adds the path and its ball to a world built by platform::BuildFlickSandbox (arena 6 x 12 m).
void AddSandboxPath(platform::World& world);

}  // namespace game
