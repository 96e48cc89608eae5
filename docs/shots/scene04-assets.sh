#!/bin/sh
# Prints a folder of assets whose build list holds only Scene04 (the start-up scene, then Game4),
# so its pictures are taken in a short run: every other part links to the repository's assets.
set -e
repo=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/discpass-scene04-XXXXXX")
for part in "$repo"/assets/*; do
  [ "$(basename "$part")" = project.json ] || ln -s "$part" "$out/$(basename "$part")"
done
python3 - "$repo/assets/project.json" "$out/project.json" <<'PY'
import json, sys
project = json.load(open(sys.argv[1]))
project["scenes"] = [project["scenes"][0], "scenes/Game4.json"]
json.dump(project, open(sys.argv[2], "w"), indent=1)
PY
echo "$out"
