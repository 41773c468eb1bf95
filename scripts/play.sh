#!/usr/bin/env bash
# Sets up, builds (release) and starts the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" release
exec "$root/build/release/apps/gomoku/gomoku" "$@"
