#!/usr/bin/env bash
# Builds the fuzz preset (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every fuzz target from its corpus for a
# fixed number of runs, with a fixed seed. New inputs go to a temporary
# folder, so the committed corpus stays as it is; an input that fails is kept
# in build/fuzz/artifacts/ and its target's output is shown.
# Usage: scripts/fuzz.sh [RUNS]   (RUNS per target, 20000 by default; JOBS
# sets the build's parallel jobs, all processors by default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-20000}
case $runs in
  '' | *[!0-9]*)
    echo "usage: scripts/fuzz.sh [RUNS]: RUNS is a number of runs, not '$runs'" >&2
    exit 2
    ;;
esac
cd "$root"
cmake --preset fuzz >/dev/null
# Compile jobs: the cores, but no more than the free memory holds (about
# 1.5 GiB a sanitized compile of the network code).
jobs=$(nproc)
avail_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${avail_kib:-0}" -gt 0 ]; then
  by_memory=$((avail_kib / (1536 * 1024)))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
cmake --build --preset fuzz -j "${JOBS:-$jobs}"

bin=build/fuzz/fuzz
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=$(find "$bin" -maxdepth 1 -type f -executable -name '*_fuzz' | sort)
if [ -z "$targets" ]; then
  echo "no fuzz targets were built in $bin" >&2
  exit 1
fi
for exe in $targets; do
  target=$(basename "$exe")
  corpus=fuzz/corpus/$target
  if [ ! -d "$corpus" ]; then
    echo "$target has no corpus: $corpus is missing" >&2
    exit 1
  fi
  mkdir "$work/$target"
  echo "fuzz $target: $runs runs from $corpus"
  if ! "$exe" -runs="$runs" -seed=1 -timeout=30 -artifact_prefix="$artifacts/$target-" \
       "$work/$target" "$corpus" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log" >&2
    echo "fuzz $target failed; the failing input is in $artifacts/" >&2
    exit 1
  fi
done
