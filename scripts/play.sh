#!/usr/bin/env bash
# Sets up, builds (release) what the game needs to run -- the program, its
# page templates, its art and sound -- and starts it. The tests and benchmarks
# are left to scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" release gomoku
echo "play: starting the game" >&2
exec "$root/build/release/apps/gomoku/gomoku" "$@"
