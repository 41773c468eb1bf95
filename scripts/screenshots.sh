#!/usr/bin/env bash
# Renders every page of the window offscreen into docs/screenshots/, one PNG
# a page, from the release build (made first if needed). No display needed.
# Usage: scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshots}
"$root/scripts/setup.sh" release >/dev/null
game="$root/build/release/apps/gomoku/gomoku"
mkdir -p "$out"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT

# name | page to open | buttons to press, space-separated
shots=(
  "home||"
  "home-single-player||HomePage/btn_singlePlayer"
  "home-two-players||HomePage/btn_players"
  "home-menu||HomePage/btn_btnPackage"
  "settings|SettingPage|"
  "settings-log-out|SettingPage|SettingPage/bg/homeSettingShow/btn_logout"
  "notice|NoticePage|"
  "shop-gold|ShopPage|"
  "shop-boards|ShopPage|ShopPage/bg/btn_show_board"
  "shop-props|ShopPage|ShopPage/bg/btn_show_prop"
  "shop-board-preview|ShopPage|ShopPage/bg/btn_show_board ShopPage/bg/buy_board_bg/show_board_1/btn_sample"
  "dialog-gold|ShopPage|ShopPage/bg/buy_gold_bg/show_gold_video/btn_video"
)
for shot in "${shots[@]}"; do
  IFS='|' read -r name page clicks <<<"$shot"
  args=(--offscreen --prefs "$prefs/$name.sqlite3" --window 540x960 --screenshot "$out/$name.png")
  [ -n "$page" ] && args+=(--page "$page")
  for click in $clicks; do args+=(--click "$click"); done
  "$game" "${args[@]}" 2> >(grep -v '^ALSA' >&2)
  echo "$out/$name.png"
done
