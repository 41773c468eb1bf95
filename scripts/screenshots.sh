#!/usr/bin/env bash
# Renders every page of the window offscreen into docs/screenshots/, one PNG
# a page, from the release build (made first if needed). No display needed.
# Usage: scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshots}
# GOMOKU_GAME names another build of the game to use.
game=${GOMOKU_GAME:-}
if [ -z "$game" ]; then
  "$root/scripts/setup.sh" release gomoku >/dev/null
  game="$root/build/release/apps/gomoku/gomoku"
fi
mkdir -p "$out"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT

# name | page to open | buttons to press, space-separated | moves to play | seconds to wait
local_game="HomePage/btn_players HomePage/obj_players/bg/btn_local"
forbid="GamePage/bg/selectForbidFrame/btn_forbidOpen"
mid_game="7,7 6,6 8,7 5,9 7,8 9,9 6,8 9,5 8,9 10,6 5,7 4,4"
# A board is used once bought: the hidden debug sequence (menu taps, the head,
# menu taps) grants the gold first.
menu="HomePage/btn_btnPackage"
gold="$menu $menu $menu $menu $menu HomePage/textBg/bg_head/spr_head $menu $menu $menu"
use_board() { echo "$gold ShopPage/bg/btn_show_board ShopPage/bg/buy_board_bg/show_board_$1/btn_buy_board ShopPage/bg/buy_board_bg/show_board_$1/btn_use_board ShopPage/bg/btn_close"; }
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
  "level-choose|LevelChoose|"
  "match-vs-ai|LevelChoose|LevelChoose/btn_level_3|"
  "match-forbidden-marks||$local_game $forbid|$mid_game"
  "match-board-1|ShopPage|$(use_board 1) $local_game $forbid|$mid_game"
  "match-board-2|ShopPage|$(use_board 2) $local_game $forbid|$mid_game"
  "match-board-3|ShopPage|$(use_board 3) $local_game $forbid|$mid_game"
  "results-two-players||$local_game|7,7 7,8 8,7 8,8 9,7 9,8 10,7 10,8 11,7|4"
  "forbidden-move-rules|ForbidInfoPage|"
  "challenge-levels|ChallengeChoose|"
  "challenge-stages|ChallengeChoose|ChallengeChoose/SelectLevel/btn_level_4"
  "challenge-match|ChallengeChoose|ChallengeChoose/SelectLevel/btn_level_2 ChallengeChoose/Scroll_View/Viewport/Panel/Panel2/btn_Stage_1|"
  "record|MyGameResult|"
  "score-rules|ScoreRulePage|"
)
for shot in "${shots[@]}"; do
  IFS='|' read -r name page clicks moves wait <<<"$shot"
  args=(--offscreen --prefs "$prefs/$name.sqlite3" --window 540x960 --screenshot "$out/$name.png")
  [ -n "$page" ] && args+=(--page "$page")
  for click in $clicks; do args+=(--click "$click"); done
  [ -n "$moves" ] && args+=(--moves "$moves")
  [ -n "$wait" ] && args+=(--wait "$wait")
  "$game" "${args[@]}" 2> >(grep -v -e '^ALSA' -e '^forbid point' -e '^host:' >&2)
  echo "$out/$name.png"
done
