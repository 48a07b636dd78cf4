#!/usr/bin/env bash
# Starts the real game in an X server without a screen, presses Enter on the title page
# and checks that the window then shows the scenario menu, pixel for pixel as the
# headless run draws it.
set -euo pipefail
game_dir=$1
tool=$2
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5

(cd "$game_dir" && SDL_VIDEODRIVER=x11 ./pixelfront) >"$work/game.log" 2>&1 &
game_pid=$!
xdotool search --sync --name Pixelfront >/dev/null
sleep 1
xdotool mousemove 790 590
sleep 0.3
xdotool key Return
sleep 1
/usr/bin/import -window root "$work/window.png"
kill -0 "$game_pid"  # still running

cat >"$work/menu.script" <<'SCRIPT'
pointer 790 590
key Enter
wait 3
shot menu
wait 1
SCRIPT
"$tool" replay "$work/menu.script" --dir "$game_dir" --shots "$work" >/dev/null

differing=$(/usr/bin/compare -metric AE "$work/window.png" "$work/menu.png" null: 2>&1 || true)
echo "pixels differing from the headless menu: $differing"
if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt 2400 ]; then
  cp "$work/window.png" /tmp/pixelfront-e2e-window.png
  echo "the window does not show the menu (screenshot kept in /tmp/pixelfront-e2e-window.png)"
  cat "$work/game.log"
  exit 1
fi
# And it is not the title page any more.
"$tool" replay <(printf 'pointer 790 590\nshot title\nwait 1\n') --dir "$game_dir" --shots "$work" >/dev/null
from_title=$(/usr/bin/compare -metric AE "$work/window.png" "$work/title.png" null: 2>&1 || true)
echo "pixels differing from the title page: $from_title"
[ "$from_title" -gt 20000 ]
