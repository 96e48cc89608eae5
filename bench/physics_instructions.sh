#!/usr/bin/env bash
# Instructions per frame of the disc level through the engine and on plain Bullet, counted by
# callgrind (they do not depend on the machine's load), and their ratio.
#
#   bench/physics_instructions.sh [BUILD_DIR] [extra physics_level_bench options, e.g. --statics 16]
#
# Only the 10,000 measured frames are counted (--toggle-collect), not the building of the level.
set -euo pipefail
build="${1:-build/release}"
shift || true
bench="$build/bench/physics_level_bench"
[ -x "$bench" ] || { echo "no $bench: build the release preset first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
engine=$(valgrind --tool=callgrind --callgrind-out-file="$out/engine.out" --collect-atstart=no \
  --toggle-collect='*EngineLevel::MeasuredFrames*' "$bench" --side engine "$@" 2>&1 >/dev/null | grep -oE "refs: +[0-9,]+" | grep -oE "[0-9,]+$" | tr -d ,)
bullet=$(valgrind --tool=callgrind --callgrind-out-file="$out/bullet.out" --collect-atstart=no \
  --toggle-collect='*BulletLevel::MeasuredFrames*' "$bench" --side bullet "$@" 2>&1 >/dev/null | grep -oE "refs: +[0-9,]+" | grep -oE "[0-9,]+$" | tr -d ,)
awk -v e="$engine" -v b="$bullet" 'BEGIN {
  printf "engine       %12.0f instructions per frame\n", e / 10000
  printf "plain Bullet %12.0f instructions per frame\n", b / 10000
  printf "ratio        %12.3f\n", e / b }'
