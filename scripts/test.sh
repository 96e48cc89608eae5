#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the address + undefined-behaviour sanitizer
# configuration and runs every test in it. Prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
phase_start=$SECONDS
phase() {
  local now=$SECONDS
  echo "== $1 took $((now - phase_start)) s"
  phase_start=$now
}
total_start=$SECONDS

bash scripts/setup.sh
phase "set-up"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
phase "asan build"

export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset asan -j "$jobs"
phase "tests"

# Short fuzz runs: every parser of outside input gets a few seconds of random bytes.
mkdir -p build/asan/fuzz-corpus
for fuzzer in build/asan/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  corpus="build/asan/fuzz-corpus/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "-- fuzzing $name for ${FUZZ_SECONDS:-20} s"
  "$fuzzer" -max_total_time="${FUZZ_SECONDS:-20}" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/asan/fuzz-$name-" "$corpus" 2>"build/asan/fuzz-$name.log" ||
    { tail -n 60 "build/asan/fuzz-$name.log"; echo "fuzz target $name failed"; exit 1; }
  grep -E "^Done" "build/asan/fuzz-$name.log" || true
done
phase "fuzz runs"

# The executable itself, as a player would start it with no display.
./build/asan/game/discpass --headless --frames 120 --fixed-dt 0.02 --seed 1 >/dev/null
phase "headless run"

# The browser build and its test in headless Chromium (the libraries' web build is cached).
bash scripts/web-test.sh build/asan/game/discpass
phase "web build and browser test"

echo "== all passed in $((SECONDS - total_start)) s"
