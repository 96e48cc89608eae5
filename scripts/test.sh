#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the address + undefined-behaviour sanitizer
# configuration and runs every test in it; then installs the framework from a release build,
# builds and runs the examples against the installed package, and builds, unpacks and plays the
# game's .deb. Prints how long each phase took.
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
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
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

# The level check on the shipped assets: every scene, prefab, material and the project file load
# without a problem, and the autoplay wins every level.
./build/asan/game/discpass --check --autoplay
phase "level check"

# ---- The framework as a package, and the game as a Debian package ----
# A release build of what is installed and nothing else (no tests, no benchmarks), in the same
# folder as scripts/run.sh's and the benchmarks' release build.
unset LSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target installable
phase "release build"

pkg="$PWD/build/package"
rm -rf "$pkg"
mkdir -p "$pkg"
cmake --install build/release --prefix "$pkg/prefix" >"$pkg/install.log"
echo "-- installed $(find "$pkg/prefix" -type f | wc -l) files into $pkg/prefix:"
find "$pkg/prefix" -type f | sed "s|^$pkg/prefix/||" | grep -v '^include/\|^share/discpass/' | sort | sed 's/^/   /'
echo "   (and $(find "$pkg/prefix/include" -type f | wc -l) headers under include/discpass, $(find "$pkg/prefix/share/discpass" -type f | wc -l) asset files under share/discpass)"
desktop-file-validate "$pkg/prefix/share/applications/org.discpass.DiscPass.desktop"
appstreamcli validate --no-net "$pkg/prefix/share/metainfo/org.discpass.DiscPass.metainfo.xml"
phase "install"

# Every example, as a project of its own that knows the framework only through
# find_package(DiscPass), built against the installed prefix and run headless (its ctest).
cmake -S examples -B "$pkg/examples" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$pkg/prefix" >/dev/null
cmake --build "$pkg/examples" -j "$jobs"
ctest --test-dir "$pkg/examples" -j "$jobs" --output-on-failure
# The pkg-config file links a program too; and a project that adds the source tree with
# add_subdirectory configures (without our tests, benchmarks or install rules).
mkdir -p "$pkg/pc/spinner"
# shellcheck disable=SC2046
g++ -O1 -o "$pkg/pc/spinner/spinner_example" examples/01_component/main.cpp examples/01_component/CSpinner.cpp \
  -Iexamples/01_component $(PKG_CONFIG_PATH="$pkg/prefix/lib/pkgconfig" pkg-config --cflags --libs discpass)
ln -s "$PWD/examples/01_component/assets" "$pkg/pc/spinner/assets"
"$pkg/pc/spinner/spinner_example" --headless --frames 240 --fixed-dt 0.02 --data-dir "$pkg/pc/data" 2>"$pkg/pc/run.log"
grep -q "info: Cube: full turn 1" "$pkg/pc/run.log" || { cat "$pkg/pc/run.log"; echo "the program linked through discpass.pc did not turn"; exit 1; }
mkdir -p "$pkg/subdir"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(UsesDiscPass LANGUAGES CXX)\nadd_subdirectory("%s" discpass)\nadd_executable(spinner "%s/examples/01_component/main.cpp" "%s/examples/01_component/CSpinner.cpp")\ntarget_link_libraries(spinner PRIVATE DiscPass::framework)\n' \
  "$PWD" "$PWD" "$PWD" >"$pkg/subdir/CMakeLists.txt"
cmake -S "$pkg/subdir" -B "$pkg/subdir/build" -G Ninja >"$pkg/subdir/configure.log" ||
  { cat "$pkg/subdir/configure.log"; echo "add_subdirectory of the source tree does not configure"; exit 1; }
phase "examples"

# The .deb: built by CPack from the release build, listed, unpacked into a scratch root, and the
# game played headless from there, started from a folder outside the source tree.
rm -f build/release/discpass_*.deb
(cd build/release && cpack -G DEB >"$pkg/cpack.log")
deb=$(ls build/release/discpass_*.deb)
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Architecture|Depends):'
echo "-- $deb holds $(dpkg-deb --contents "$deb" | grep -vc '/$') files:"
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | grep -v '^./usr/share/discpass/' | sed 's/^/   /'
echo "   (and $(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | grep -c '^./usr/share/discpass/') asset files under /usr/share/discpass)"
dpkg-deb -x "$deb" "$pkg/root"
outside=$(mktemp -d)
(cd "$outside" && "$pkg/root/usr/bin/discpass" --headless --autoplay --frames 600 --fixed-dt 0.02 --seed 1 \
  --data-dir "$outside/data" >"$pkg/deb-run.txt" 2>"$pkg/deb-run.log") ||
  { tail -n 30 "$pkg/deb-run.log"; echo "the installed game failed"; exit 1; }
grep -q "diag info: assets: '$pkg/root/usr/share/discpass'" "$pkg/deb-run.log" &&
  grep -q '"event": "LevelStarted", "level": 1' "$outside/data/analytics.jsonl" ||
  { tail -n 30 "$pkg/deb-run.log"; echo "the installed game did not play its installed assets"; exit 1; }
echo "-- the installed game, from $outside: $(grep -c . "$outside/data/analytics.jsonl") analytics events, $(tail -n 1 "$pkg/deb-run.log")"
cat "$pkg/deb-run.txt"
rm -rf "$outside"
phase "package"

# The browser build and its test in headless Chromium (the libraries' web build is cached).
bash scripts/web-test.sh build/asan/game/discpass
phase "web build and browser test"

echo "== all passed in $((SECONDS - total_start)) s"
