#!/usr/bin/env bash
# Installs the Debian packages of debian-packages.txt that are missing
# (with sudo when not root), then configures and builds one CMake preset:
# every target, or only the targets named (and what they need).
# Usage: scripts/setup.sh PRESET [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:?preset}
shift
targets=("$@")
step() { echo "setup: $*" >&2; }

missing=()
while read -r pkg; do
  pkg=${pkg%%#*}; pkg=${pkg//[[:space:]]/}
  [ -z "$pkg" ] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$root/debian-packages.txt"

step "checking the Debian packages"
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# As many compile jobs as there are cores, but no more than the free memory
# holds: a sanitized compile of the network code takes up to about 1.5 GiB.
jobs=$(nproc)
avail_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${avail_kib:-0}" -gt 0 ]; then
  by_memory=$((avail_kib / (1536 * 1024)))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
jobs=${JOBS:-$jobs}

cd "$root"
step "configuring the $preset build"
cmake --preset "$preset" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  step "building ${targets[*]} ($preset); the first build takes a few minutes"
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
else
  step "building everything ($preset); the first build takes a few minutes"
  cmake --build --preset "$preset" -j "$jobs"
fi
step "built"
