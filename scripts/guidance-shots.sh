#!/usr/bin/env bash
# Takes the screenshots of the tutorials and indicators in docs/images/ (docs/feedback-and-guidance.md)
# with the input scripts in docs/scripts/: the game built in release, headless, fixed step and
# seed, a fresh data folder for each, a 540 x 960 screen. The bonus round's intro is played in a
# scene that holds the shipped Level09 alone (the other levels of its prefab switched off).
set -euo pipefail
cd "$(dirname "$0")/.."
game=./build/release/game/discpass
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # script, then extra options
  local script=$1
  shift
  "$game" --headless --fixed-dt 0.02 --seed 1 --screen 540x960 --data-dir "$tmp/data-$(basename "$script" .txt)" \
    --input-script "$script" "$@"
}
run docs/scripts/first-launch-tutorial.txt
run docs/scripts/show-touches.txt --show-touches

# Level09 alone: the shipped project with a build list of the start-up scene and one scene.
bonus=$tmp/bonus-assets
mkdir -p "$bonus/scenes"
for entry in prefabs Resources tutorials; do ln -s "$PWD/assets/$entry" "$bonus/$entry"; done
ln -s "$PWD/assets/scenes/Startup.json" "$bonus/scenes/Startup.json"
sed 's|"scenes": \[.*\]|"scenes": ["scenes/Startup.json", "scenes/Bonus.json"]|' assets/project.json > "$bonus/project.json"
cat > "$bonus/scenes/Bonus.json" <<'JSON'
{"version": 1, "objects": [
  {"prefab": "prefabs/app/GameRig.json"},
  {"prefab": "prefabs/levels/Scene02.json",
   "overrides": {"Level06": {"active": false}, "Level07": {"active": false}, "Level08": {"active": false}}}]}
JSON
run docs/scripts/bonus-intro.txt --assets "$bonus"
