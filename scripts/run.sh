#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game (release) and runs it. With no display it
# runs the headless demo and says so. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target discpass

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless demo: the autoplay player plays the levels (fixed step 0.02 s, seed 1) and prints one line per level."
  export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
  exec ./build/release/game/discpass --headless --autoplay --fixed-dt 0.02 --seed 1 "$@"
fi
exec ./build/release/game/discpass "$@"
