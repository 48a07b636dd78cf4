#!/usr/bin/env bash
# The battle board in the real window on a 1920x1200 screen without a window manager,
# compared pixel for pixel with what the headless game draws:
# - the 800x600 window shows the picture as it is;
# - Z makes the window cover the screen, which shows the whole board and control bar at
#   twice the size, centred; Z again brings the 800x600 window back;
# - a window resized to 1600x1200 shows exact 2x pixels, one of 1000x750 the picture at
#   1x centred, and F2 fills that window instead;
# - the pointer is seen in the picture's own coordinates at every size.
set -euo pipefail
game_dir=$1
tool=$2
source "$(dirname "$0")/lib.sh"

start_xvfb 1920x1200
# The pointer over open ground at 650,250 of the picture.
px=650
py=250
headless_shot battle "pointer $px $py
key Enter
wait 3
key 1
wait 5"

start_game
xdotool mousemove --window "$window" $px $py
xdotool key Return
sleep 0.3
xdotool key 1
read -r x y w h < <(geometry)
[ "$w $h" = "800 600" ] || fail "the window opened at ${w}x$h"
on_black battle 1 "$x" "$y" expected
expect_screen "$work/expected.png" "the 800x600 window shows the battle as the headless game draws it"

xdotool key z
sleep 0.5
read -r x y w h < <(geometry)
[ "$x $y $w $h" = "0 0 1920 1200" ] || fail "full screen: the window is ${w}x$h at $x,$y"
xdotool mousemove $((160 + 2 * px)) $((2 * py))
on_black battle 2 160 0 expected
expect_screen "$work/expected.png" "full screen shows the whole board and control bar, 2x, centred"

xdotool key z
sleep 0.5
read -r x y w h < <(geometry)
[ "$w $h" = "800 600" ] || fail "back from full screen: the window is ${w}x$h"
xdotool mousemove --window "$window" $px $py
on_black battle 1 "$x" "$y" expected
expect_screen "$work/expected.png" "Z again: the 800x600 window is back with the whole picture"

xdotool windowmove "$window" 0 0 windowsize "$window" 1600 1200
sleep 0.5
read -r x y w h < <(geometry)
[ "$x $y $w $h" = "0 0 1600 1200" ] || fail "resized: the window is ${w}x$h at $x,$y"
xdotool mousemove --window "$window" $((2 * px + 1)) $((2 * py + 1))
on_black battle 2 0 0 expected
expect_screen "$work/expected.png" "a 1600x1200 window shows exact 2x pixels"

xdotool windowsize "$window" 1000 750
sleep 0.5
xdotool mousemove --window "$window" $((100 + px)) $((75 + py))
on_black battle 1 100 75 expected
expect_screen "$work/expected.png" "a 1000x750 window shows the picture at 1x, centred"

# F2: the picture fills the window, smoothed: the board reaches the window's left, top and
# right edges, where the 1x picture leaves black bars.
xdotool key F2
sleep 0.5
filled=""
for _ in $(seq 25); do
  import -window root "$work/screen.png"
  edges=$(convert "$work/screen.png" -format '%[pixel:p{0,0}] %[pixel:p{500,0}] %[pixel:p{999,375}]' info:)
  case "$edges" in *black*|*"rgb(0,0,0)"*) sleep 0.2 ;; *) filled=1; break ;; esac
done
[ -n "$filled" ] || fail "F2: the picture does not fill the 1000x750 window (edge pixels: $edges)"
echo "ok: F2 fills the 1000x750 window"
xdotool key F2
expect_screen "$work/expected.png" "F2 again: back to the sharp 1x picture"
kill -0 "$game_pid" || fail "the game ended"
