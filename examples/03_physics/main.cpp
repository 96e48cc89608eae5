// A rigid body and a trigger: a ball rolls down a lane into a goal zone (a trigger collider),
// which counts the goal and serves the ball again.
//
//   physics_example --headless --frames 400 --fixed-dt 0.02
#include "CGoalZone.h"
#include "app/GameMain.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
  game::GameSetup setup;
  setup.name = "physics_example";
  setup.title = "Rigid body and trigger";
  setup.description = "A ball rolls into a trigger, again and again.";
  setup.register_types = [] { platform::TypeRegistry::Register<CGoalZone>().Operation("Serve", &CGoalZone::Serve); };
  return game::Main(argc, argv, setup);
}
