#!/bin/sh
# Installs the build into a fresh prefix and starts the installed game there:
# it must find its data under <prefix>/share/gomoku, and the menu entry and
# icon must be where desktops look for them.
# Usage: install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/gomoku bin/pbrain-gomoku share/applications/gomoku.desktop \
         share/icons/hicolor/256x256/apps/gomoku.png share/gomoku/UI/HomePage.json \
         share/gomoku/art/panel.png share/gomoku/sound/sound_bgm.wav; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Exec=gomoku$' "$prefix/share/applications/gomoku.desktop"
grep -q '^Icon=gomoku$' "$prefix/share/applications/gomoku.desktop"
# Run from elsewhere, so only the install prefix can supply the data.
cd /
"$prefix/bin/gomoku" --offscreen --prefs :memory: --screenshot "$prefix/home.png"
[ -s "$prefix/home.png" ] || { echo "the installed game drew nothing"; exit 1; }
echo "installed game ran from $prefix"
