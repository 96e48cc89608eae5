// A level of a new game on the framework's application layer: Hop. The scene is the framework's
// rig (application, level manager, game manager, user data, gameplay interface); the game adds
// its level object (CHopLevel) and its level processor (CHopProcessor). Press to hop the ball
// forward, reach the goal in time.
//
//   game_example                          a window: PLAY, then press to hop
//   game_example --headless --frames 900 --fixed-dt 0.02 --input-script demo.txt
#include "CHopLevel.h"
#include "CHopProcessor.h"
#include "app/GameMain.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
  game::GameSetup setup;
  setup.name = "game_example";
  setup.title = "Hop";
  setup.description = "Hop: a level of a new game on the framework's game manager.";
  setup.register_types = [] {
    platform::TypeRegistry::Register<CHopLevel>();
    platform::TypeRegistry::Register<CHopProcessor>();
  };
  return game::Main(argc, argv, setup);
}
