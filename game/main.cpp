/*
 * Exits with the parser's code when it returns one, else runs the game.
 */
#include "game/Game.h"

int main(int argc, char** argv) {
  game::GameOptions options;
  if (auto code = game::ParseCommandLine(argc, argv, options)) return *code;
  return game::RunGame(options);
}
