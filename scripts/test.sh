#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test, then runs the threaded parts under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" debug
cd "$root"
ctest --preset debug -j "$(nproc)"
# The threaded parts once more under ThreadSanitizer.
"$root/scripts/setup.sh" tsan
ctest --preset tsan -j "$(nproc)"
