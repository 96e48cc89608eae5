#!/usr/bin/env bash
# Installs the Debian packages Disc Pass builds, runs and tests with.
# Idempotent: installs only what is missing, and runs apt-get update only then.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev
  libpugixml-dev nlohmann-json3-dev libglm-dev libstb-dev libfmt-dev libcli11-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri libgles2 fonts-dejavu-core fontconfig
  # packaging: the .deb (dpkg-shlibdeps, file) and the checks of the installed desktop files
  dpkg-dev file desktop-file-utils appstream
  # instruction counts of the benchmarks (docs/performance.md)
  valgrind
  # stack traces in crash reports
  libunwind-dev
  # The interface's typefaces (ui/DiscGameFonts.h); the music encoder of tools/gen_disc_resources.py.
  fonts-comfortaa fonts-quicksand vorbis-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: missing packages (${missing[*]}) and not root, and no sudo to install them" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
