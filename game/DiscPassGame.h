#pragma once
// Disc Pass on the framework's entry point: its name and version, its own types (the disc game and
// its interface), and its own options: the autoplay player and the flick sandbox.
#include <string>

#include "app/GameMain.h"

namespace game {

struct DiscPassOptions {
  bool sandbox = false;            // the physics sandbox instead of the game's scenes
  bool autoplay = false;           // the autoplay player plays every level, then the run ends
  std::string autoplay_overview;   // set: the autoplay pictures every level from above into this folder
};

// The game's setup; its options are read into `options`, which must outlive the run.
GameSetup DiscPassGame(DiscPassOptions& options);

// The disc game's own component types (after the framework's).
void RegisterDiscPassTypes();

}  // namespace game
