#!/usr/bin/env bash
# Installs the named Debian packages that are missing (as scripts/setup.sh does for the desktop
# build); does nothing, and asks no registry, when all are there. Messages go to stderr.
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "missing packages (${missing[*]}) and not root, and no sudo to install them" >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >&2
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
