#!/usr/bin/env bash
# Starts the real game in an X server without a screen, presses Enter on the title page
# and checks that the window then shows the scenario menu, pixel for pixel as the
# headless run draws it.
set -euo pipefail
game_dir=$1
tool=$2
source "$(dirname "$0")/lib.sh"

start_xvfb 800x600
start_game
sleep 1
xdotool mousemove 790 590
sleep 0.3
xdotool key Return
sleep 1
import -window root "$work/window.png"
kill -0 "$game_pid"  # still running

headless_shot menu "pointer 790 590
key Enter
wait 3"

differing=$(compare -metric AE "$work/window.png" "$work/menu.png" null: 2>&1 || true)
echo "pixels differing from the headless menu: $differing"
if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt 2400 ]; then
  cp "$work/window.png" /tmp/pixelfront-e2e-window.png
  fail "the window does not show the menu (screenshot kept in /tmp/pixelfront-e2e-window.png)"
fi
# And it is not the title page any more.
headless_shot title "pointer 790 590"
from_title=$(compare -metric AE "$work/window.png" "$work/title.png" null: 2>&1 || true)
echo "pixels differing from the title page: $from_title"
[ "$from_title" -gt 20000 ]
