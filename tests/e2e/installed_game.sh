#!/usr/bin/env bash
# The game as a player installs it: installed into a prefix, started from another folder
# with a home of its own. It lays out the player's folder, names the battle, turn and
# score in the window's title, autosaves when the computer's turn ends, and after being
# killed in the middle of a computer turn finds that autosave whole.
set -euo pipefail
build=$1
tool=$2
game_dir=$build/share/pixelfront
source "$(dirname "$0")/lib.sh"

install_game
for f in bin/pixelfront bin/pixelfront-tool share/pixelfront/gfx/title1.png share/applications/pixelfront.desktop \
         share/icons/hicolor/64x64/apps/pixelfront.png share/doc/pixelfront/README.md \
         share/pixelfront/modules/modulec9/userstuff/savedata.dat; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -w "$prefix/share/pixelfront/gfx/title1.png" ] && [ "$(id -u)" != 0 ] && fail "the shipped files are writable"
[ "$(stat -c %a "$prefix/share/pixelfront/gfx/title1.png")" = 444 ] || fail "the shipped files are not read-only"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/pixelfront.desktop" || fail "desktop entry not valid"
fi
echo "ok: installed into a prefix"

export HOME=$work/home XDG_DATA_HOME=$work/xdg
mkdir -p "$HOME"
players=$XDG_DATA_HOME/pixelfront
# A scenario whose computer turns take a while (its units move and fire), named as the menu
# names it.
scenario=6
slot=$players/modules/module$scenario/userstuff
autosave=$slot/autosave.dat
autoturn=$slot/autoturn.dat
title_name=$(sed -n "${scenario}p" "$prefix/share/pixelfront/modules/names.txt")
[ -n "$title_name" ] || fail "no name for scenario $scenario in names.txt"
battle="^Pixelfront - $title_name - turn"


start_installed() {
  set -m
  (cd / && SDL_VIDEODRIVER=x11 exec "$prefix/bin/pixelfront") >"$work/game.log" 2>&1 &
  game_pid=$!
  set +m
  window=$(xdotool search --sync --onlyvisible --name '^Pixelfront$' | head -n1)
}

# wait_title PATTERN: up to WAIT seconds (default 20) for the window's title to match.
wait_title() {
  local name=""
  for _ in $(seq $((${WAIT:-20} * 10))); do
    name=$(xdotool getwindowname "$window" 2>/dev/null || true)
    [[ "$name" =~ $1 ]] && { echo "ok: title \"$name\""; return; }
    sleep 0.1
  done
  fail "the title reads \"$name\", not /$1/"
}

# The menu, the scenario, then A and Y to its question: the battle the last autosave holds
# (after turn 1).
resume_from_autosave() {
  xdotool key Return
  sleep 0.5
  xdotool key $scenario
  wait_title 'turn 0'
  xdotool key a
  sleep 0.5
  xdotool key y
  wait_title "$battle 1 - score -?[0-9]+$"
}

start_xvfb 800x600
start_installed
[ -f "$players/gfx/title1.png" ] || fail "the player's folder was not laid out in $players"
headless_shot title "pointer 790 590"
xdotool mousemove --window "$window" 790 590
read -r x y _ _ < <(geometry)
on_black title 1 "$x" "$y" title_screen
expect_screen "$work/title_screen.png" "the installed game shows the title page"

# A battle, its turn ended: the computer plays, its turn is autosaved and counted.
xdotool key Return
sleep 0.5
xdotool key $scenario
wait_title "$battle 0 - score -?[0-9]+$"
xdotool mousemove --window "$window" 760 582 click 1
WAIT=60 wait_title "$battle 1 - score -?[0-9]+$"
[ -f "$autosave" ] && [ -f "$autoturn" ] || fail "no autosave in $players after the computer's turn"
cp "$autosave" "$work/autosave-turn1.dat"
cp "$autoturn" "$work/autoturn-turn1.dat"
echo "ok: the computer's turn was autosaved"

# Left for the title page and the game ended there.
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool key y
wait_title '^Pixelfront$'
xdotool key Escape
wait "$game_pid" || fail "the game did not end with Escape on the title page"
game_pid=""

# The player slows the computer's moves down (a quarter of a second after each step) and
# starts again: the changed settings file is kept, and the start says so. The autosave
# brings the battle back.
printf 'Delay1 9\nDelay2 9\nDelay3 9\nDelay4 0\nDelay5 0\nWindowed Y\n' >"$players/gfx/values.txt"
start_installed
sleep 0.5
grep -q "kept your $players/gfx/values.txt" "$work/game.log" || fail "the kept settings file was not named"
grep -q "Delay1 9" "$players/gfx/values.txt" || fail "the player's settings file was overwritten"
echo "ok: the player's settings are kept and named"
resume_from_autosave

# The next computer turn is killed part-way.
xdotool mousemove --window "$window" 760 582 click 1
sleep 1
name=$(xdotool getwindowname "$window")
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
[[ "$name" == *"turn 1 -"* ]] || fail "the game was not in the computer's turn when it was killed ($name)"
cmp -s "$autosave" "$work/autosave-turn1.dat" && cmp -s "$autoturn" "$work/autoturn-turn1.dat" ||
  fail "the autosave changed during a turn that never ended"
"$prefix/bin/pixelfront-tool" scenario check "$autosave" >/dev/null || fail "the autosave is not whole"
[ "$(stat -c %s "$autoturn")" = 100 ] || fail "the autosave's turn file is not whole"
ls "$slot" | grep -q '\.tmp$' && fail "a temporary file was left behind"
echo "ok: killed during the computer's turn, the autosave is whole"

# Started again, the battle comes back from the autosave with A.
start_installed
resume_from_autosave
grep -q "Cannot load" "$work/game.log" && fail "loading the autosave failed: $(cat "$work/game.log")"
echo "ok: the autosave loads after the restart"
