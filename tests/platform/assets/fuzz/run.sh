#!/usr/bin/env bash
# Builds the scene loader and the XML loaders with libFuzzer (clang 14, ASan + UBSan) and runs
# each target for a few seconds from the seed corpus. A crash, leak or sanitizer report fails.
#   tests/platform/assets/fuzz/run.sh [seconds per target, default 10]
# The build goes to build/fuzz (or $FUZZ_BUILD_DIR); new corpus entries stay there too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
seconds=${1:-10}
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}
cxx=${FUZZ_CXX:-clang++-14}
mkdir -p "$out/obj" "$out/corpus"

common=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
        "-I$root" $(pkg-config --cflags pugixml sqlite3))
sources=("$root"/platform/core/*.cpp
         "$root"/platform/storage/Folders.cpp "$root"/platform/storage/XmlDocument.cpp "$root"/platform/storage/XmlSerializer.cpp
         "$root"/platform/assets/AssetError.cpp "$root"/platform/assets/JsonFields.cpp
         "$root"/platform/assets/ProjectSettings.cpp "$root"/platform/assets/SceneLoader.cpp)

# The loaders once, as objects instrumented for coverage; each target links them.
objects=()
pids=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
  objects+=("$obj")
  if [[ ! -f "$obj" || "$src" -nt "$obj" ]]; then
    opt=()
    # clang 14 cannot assemble the coroutine code of Component.cpp with coverage and the
    # function-type check of UBSan together.
    [[ "$src" == */Component.cpp ]] && opt=(-fno-sanitize=function)
    "$cxx" "${common[@]}" "${opt[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj" &
    pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

status=0
for target in scene xml; do
  "$cxx" "${common[@]}" -fsanitize=fuzzer "$here/${target}_fuzz.cc" "${objects[@]}" \
    $(pkg-config --libs pugixml sqlite3) -lfmt -o "$out/${target}_fuzz"
  mkdir -p "$out/corpus/$target"
  cp -n "$here/corpus/$target/"* "$out/corpus/$target/" 2>/dev/null || true
  echo "== fuzzing the $target loader for ${seconds} s"
  if ! "$out/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 \
         -artifact_prefix="$out/${target}-" "$out/corpus/$target" 2>"$out/${target}.log"; then
    tail -60 "$out/${target}.log"
    echo "== the $target fuzz target failed; the input is in $out/${target}-*"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$out/${target}.log" | tail -2 || true
  fi
done
exit $status
