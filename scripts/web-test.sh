#!/usr/bin/env bash
# The web build and its browser test: builds the game for the browser (the libraries' web build
# is cached per machine, see scripts/web-deps.sh) and runs web/test/browser-test.mjs in Debian's
# Chromium, headless with software WebGL 2. The desktop build given as $1 (default the asan
# build's game) takes the pictures the browser's are compared with.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop="${1:-build/asan/game/discpass}"
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/apt-ensure.sh chromium
command -v npm >/dev/null 2>&1 || bash scripts/apt-ensure.sh nodejs npm
bash scripts/web-deps.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# playwright-core drives the system's Chromium (it downloads no browser of its own).
if [ ! -f web/test/node_modules/playwright-core/package.json ]; then
  npm ci --prefix web/test --no-audit --no-fund >/dev/null
fi
out=build/web/browser-test
rm -rf "$out"
node web/test/browser-test.mjs --build build/web --desktop "$desktop" --out "$out"
