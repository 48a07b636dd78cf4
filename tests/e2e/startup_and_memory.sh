#!/usr/bin/env bash
# The real game in a window: how long from the process start to the title page on the
# screen, and how much memory it holds at its peak (VmHWM) after a battle on the largest
# scenario with several turns of the computer. Prints both; fails only when the game does
# not get there. The battle plays in a copy of the program folder: the player's files in
# it stay untouched.
set -euo pipefail
game_dir=$1
tool=$2
source "$(dirname "$0")/lib.sh"

turns=${PIXELFRONT_E2E_TURNS:-4}

start_xvfb 1024x768
# The window opens centred and the game puts the pointer in its middle.
headless_shot title "pointer 400 300"
on_black title 1 112 84 title_screen

# The title page, watched from the moment the process starts: one pixel of the title's
# yellow letters, looked at about every millisecond through libX11 (a screenshot program
# takes a hundred milliseconds a look, which would be most of the figure), then the whole
# screen once. Without a python for the quick look, the screenshot program looks instead.
python=$(command -v /usr/bin/python3 || command -v python3 || true)
shown=""
if [ -n "$python" ]; then
  "$python" "$(dirname "$0")/wait_for_pixel.py" 280 255 E0B848 60 "$work/looking" >"$work/seen" &
  poller=$!
  for _ in $(seq 500); do [ -e "$work/looking" ] && break; sleep 0.01; done
fi
start=$(date +%s%N)
(cd "$game_dir" && SDL_VIDEODRIVER=x11 exec ./pixelfront) >"$work/game.log" 2>&1 &
game_pid=$!
if [ -e "$work/looking" ]; then
  if wait "$poller" && [ -s "$work/seen" ]; then shown=$((($(cat "$work/seen") - start) / 1000000)); fi
else
  title_pixel() { import -window root -crop 1x1+280+255 -depth 8 -format '%[hex:p{0,0}]' info: 2>/dev/null || true; }
  for _ in $(seq 600); do
    if [ "$(title_pixel)" = E0B848 ]; then
      shown=$((($(date +%s%N) - start) / 1000000))
      break
    fi
  done
fi
[ -n "$shown" ] || fail "the title page did not show"
expect_screen "$work/title_screen.png" "the title page is up"
echo "start-up: the title page was on the screen ${shown} ms after the process started"
window=$(xdotool search --sync --onlyvisible --name '^Pixelfront$' | head -n1)
read -r wx wy _ _ < <(geometry)
echo "memory at the title page: $(grep VmHWM /proc/$game_pid/status)"

click() {
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.2
  xdotool click 1
}

xdotool key Return  # to the menu
sleep 2
xdotool key n       # moves shown at once
click 500 222       # the last scenario of the third column, the largest
sleep 4
kill -0 "$game_pid" || fail "the game ended on starting the battle"
for turn in $(seq "$turns"); do
  click 765 582     # end turn: the computer plays its side
  sleep "${PIXELFRONT_E2E_TURN_SECONDS:-8}"
  xdotool key Escape  # close the turn's results pages
  sleep 1
done
kill -0 "$game_pid" || fail "the game ended during the battle"
import -window root "$work/battle.png"
cp "$work/battle.png" /tmp/pixelfront-e2e-battle.png
echo "memory after $turns turns of the largest battle: $(grep VmHWM /proc/$game_pid/status)," \
  "now $(grep VmRSS /proc/$game_pid/status) (last screen in /tmp/pixelfront-e2e-battle.png)"
