#include "game/DiscPassGame.h"

int main(int argc, char** argv) {
  game::DiscPassOptions options;
  return game::Main(argc, argv, game::DiscPassGame(options));
}
