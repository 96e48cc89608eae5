#!/usr/bin/env bash
# Builds the browser version of Disc Pass and serves it on 127.0.0.1 with python3's own server,
# printing the address. The first run also builds the libraries for the web (a few minutes, once
# per machine: see scripts/web-deps.sh). Ctrl-C stops the server.
#   bash scripts/web.sh [PORT]      (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/web-deps.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

echo
if [ -f build/web/discpass.html ]; then
  echo "Disc Pass in the browser: http://127.0.0.1:$port/"
fi
echo "The physics sandbox:      http://127.0.0.1:$port/sandbox.html"
echo "(Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
