#!/usr/bin/env bash
# Builds the compiled libraries the web build links (Bullet, SDL2, SQLite, pugixml) with
# Emscripten, from Debian's own source packages, into a cache folder shared by every clone on this
# machine. A library is rebuilt only when it is absent, when Debian's version of it changes or when
# this recipe changes; a warm cache costs no download and no build.
#
#   bash scripts/web-deps.sh            build what is missing, print the prefix
#   bash scripts/web-deps.sh --refresh  ask the registry for new versions now (else once a day)
#   bash scripts/web-deps.sh --prefix   print the prefix only (nothing is checked or built)
#
# The sources come through apt with a private source list, private index lists and a private apt
# cache (the system's apt configuration and state are left untouched); apt checks the signed
# release files and every file's hash. Nothing is fetched from anywhere else: Emscripten's own
# ports are not used.
set -euo pipefail

CACHE="${DISCPASS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/discpass-web}"
PREFIX="$CACHE/prefix"
# Bumped whenever a build flag below changes, so every cache rebuilds with it.
RECIPE=1
PACKAGES=(bullet libsdl2 sqlite3 pugixml)

if [ "${1:-}" = "--prefix" ]; then
  echo "$PREFIX"
  exit 0
fi
refresh=0
[ "${1:-}" = "--refresh" ] && refresh=1

say() { echo "web-deps: $*" >&2; }
die() {
  say "$*"
  exit 1
}

# --- tools, installed only when missing -----------------------------------------------------
bash "$(dirname "$0")/apt-ensure.sh" emscripten node-acorn binaryen wabt fonttools dpkg-dev xz-utils tcl make cmake ninja-build
# Debian's emscripten finds acorn through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

mkdir -p "$CACHE"
exec 9>"$CACHE/lock"
flock 9 # one build of the cache at a time; a second run waits, then finds it warm

EMCC_VERSION=$(emcc --version 2>/dev/null | head -n 1)
[ -n "$EMCC_VERSION" ] || die "emcc does not run"

# --- a private apt for the source packages ---------------------------------------------------
APT="$CACHE/apt"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
: >"$APT/sources.list"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || die "no VERSION_CODENAME in /etc/os-release"

# deb-src twins of the system's own Debian entries (the same archive, the same keys).
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ ("(^| )" codename)) {
          print "Types: deb-src"; printf "%s", body; print ""
        }
        types = ""; suites = ""; body = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types); next }
      /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
      { body = body $0 "\n" }
      END { flush() }' "$f"
  done
} >"$APT/sources.list.d/debian-src.sources"
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      $1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ ("^" codename)) { $1 = "deb-src"; print }
      }' "$f"
  done
} >"$APT/sources.list"
if ! [ -s "$APT/sources.list" ] && ! [ -s "$APT/sources.list.d/debian-src.sources" ]; then
  die "the system's apt sources name no Debian $codename archive to take source packages from"
fi

apt_private() {
  apt-get -q \
    -o Dir::Etc::sourcelist="$APT/sources.list" \
    -o Dir::Etc::sourceparts="$APT/sources.list.d" \
    -o Dir::State::Lists="$APT/lists" \
    -o Dir::Cache="$APT/cache" \
    -o Debug::NoLocking=1 \
    "$@"
}
apt_cache_private() {
  apt-cache \
    -o Dir::Etc::sourcelist="$APT/sources.list" \
    -o Dir::Etc::sourceparts="$APT/sources.list.d" \
    -o Dir::State::Lists="$APT/lists" \
    -o Dir::Cache="$APT/cache" \
    "$@"
}

stamp_of() { echo "$1 $2 recipe=$RECIPE $EMCC_VERSION"; }
have_all_stamps() {
  for p in "${PACKAGES[@]}"; do [ -f "$PREFIX/.stamp-$p" ] || return 1; done
}

# The index is refreshed once a day (or on --refresh, or when it is absent), so a warm cache
# normally asks the registry nothing.
lists_fresh=0
if [ $refresh -eq 0 ] && ls "$APT/lists/"*Sources* >/dev/null 2>&1 &&
  [ -z "$(find "$APT/lists" -maxdepth 1 -name '*Sources*' -mmin +1440 -print -quit)" ]; then
  lists_fresh=1
fi
if [ $lists_fresh -eq 0 ]; then
  say "updating the source index"
  if ! apt_private update >"$CACHE/apt-update.log" 2>&1; then
    if have_all_stamps; then
      say "the registry did not answer (see $CACHE/apt-update.log); keeping the cached build"
      echo "$PREFIX"
      exit 0
    fi
    cat "$CACHE/apt-update.log" >&2
    die "apt-get update of the source index failed"
  fi
fi

# --- one package: fetch, check, unpack, build, install ---------------------------------------
JOBS=${WEB_DEPS_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$JOBS" -gt 4 ] && JOBS=4

build_bullet() {
  emcmake cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DUSE_DOUBLE_PRECISION=OFF >"$2.log" 2>&1
  cmake --build "$2" -j "$JOBS" >>"$2.log" 2>&1
  cmake --install "$2" >>"$2.log" 2>&1
}

build_libsdl2() {
  # Threads off: the page must run without SharedArrayBuffer.
  emcmake cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    >"$2.log" 2>&1
  cmake --build "$2" -j "$JOBS" >>"$2.log" 2>&1
  cmake --install "$2" >>"$2.log" 2>&1
}

build_sqlite3() {
  # The single-file amalgamation is generated by the source tree's own native build (tclsh),
  # then compiled for the web. No threads, no loadable extensions in a browser.
  mkdir -p "$2"
  (cd "$2" && "$1/configure" --disable-tcl >"$2.log" 2>&1 && make -j "$JOBS" sqlite3.c sqlite3.h >>"$2.log" 2>&1)
  emcc -Os -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
    -c "$2/sqlite3.c" -o "$2/sqlite3.o" >>"$2.log" 2>&1
  mkdir -p "$PREFIX/lib" "$PREFIX/include" "$PREFIX/lib/pkgconfig"
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$2/sqlite3.o"
  cp "$2/sqlite3.h" "$1/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null || cp "$2/sqlite3.h" "$PREFIX/include/"
  cat >"$PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine (web build)
Version: $3
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

build_pugixml() {
  emcmake cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF >"$2.log" 2>&1
  cmake --build "$2" -j "$JOBS" >>"$2.log" 2>&1
  cmake --install "$2" >>"$2.log" 2>&1
}

: >"$CACHE/versions.txt.new"
for p in "${PACKAGES[@]}"; do
  version=$(apt_cache_private showsrc "$p" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
  [ -n "$version" ] || die "no source package $p in the index (see $CACHE/apt-update.log)"
  echo "$p $version" >>"$CACHE/versions.txt.new"
  want=$(stamp_of "$p" "$version")
  if [ -f "$PREFIX/.stamp-$p" ] && [ "$(cat "$PREFIX/.stamp-$p")" = "$want" ]; then
    continue
  fi
  say "building $p $version (log in $CACHE/build/$p.log)"
  dl="$CACHE/src/$p"
  rm -rf "$dl" "$CACHE/build/$p" "$CACHE/build/$p.log"
  mkdir -p "$dl" "$CACHE/build"
  # apt checks the release signature and every file's hash against the signed index.
  (cd "$dl" && apt_private source --download-only "$p=$version" >"$dl.fetch.log" 2>&1) ||
    { cat "$dl.fetch.log" >&2; die "fetching the source of $p failed"; }
  dsc=$(ls "$dl"/*.dsc | head -n 1)
  # Debian's own patches are applied on unpacking.
  (cd "$dl" && dpkg-source -x "$dsc" tree >>"$dl.fetch.log" 2>&1) ||
    { cat "$dl.fetch.log" >&2; die "unpacking the source of $p failed"; }
  "build_$p" "$dl/tree" "$CACHE/build/$p" "${version%%-*}" ||
    { tail -n 40 "$CACHE/build/$p.log" >&2; die "building $p failed"; }
  echo "$want" >"$PREFIX/.stamp-$p"
  rm -rf "$dl/tree" "$CACHE/build/$p" # keep the checked downloads and the log, not the trees
done
mv "$CACHE/versions.txt.new" "$CACHE/versions.txt"
say "ready: $(tr '\n' ' ' <"$CACHE/versions.txt")"
echo "$PREFIX"
