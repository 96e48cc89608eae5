#include "game/DiscPassGame.h"

int main(int argc, char** argv) {
  // Static: in a browser the run goes on after main() has returned.
  static game::DiscPassOptions options;
  return game::Main(argc, argv, game::DiscPassGame(options));
}
