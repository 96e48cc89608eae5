#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game (release) and runs it. With no display it
# runs the headless demo and says so. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target discpass

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless demo (10 s of game time, fixed step)."
  export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
  exec ./build/release/game/discpass --headless --frames 500 --fixed-dt 0.02 "$@"
fi
exec ./build/release/game/discpass "$@"
