# Shared by the end-to-end tests: an X server without a screen, the real game in it, and
# screenshots compared with what the headless platform draws for the same input.
# Sourced by a test script after `set -euo pipefail`; the script sets game_dir and tool.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""

# The game plays in a copy of the folder it was given, next to a copy of the game built
# beside the tool, so nothing it writes reaches the folder a player plays in.
mkdir "$work/game"
cp -a "$game_dir"/. "$work/game"/
[ -x "$work/game/pixelfront" ] || cp "$(dirname "$tool")/pixelfront" "$work/game/pixelfront"
game_dir="$work/game"

cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && { echo "--- game's stderr"; cat "$work/game.log"; }
  exit 1
}

# install_game: the build installed into $work/prefix, as a player's package would put it.
install_game() {
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
}

# start_xvfb WIDTHxHEIGHT: an X server of that screen size, on a display number it picks
# itself among the free ones, so tests running side by side never share one.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && return; sleep 0.05; done
  fail "Xvfb on $DISPLAY does not answer"
}

# start_game: the real game from the program folder, in a process group of its own so
# that Ctrl-C reaches it as it would from a terminal. Sets game_pid and window.
start_game() {
  set -m
  (cd "$game_dir" && SDL_VIDEODRIVER=x11 exec ./pixelfront) >"$work/game.log" 2>&1 &
  game_pid=$!
  set +m
  window=$(xdotool search --sync --onlyvisible --name '^Pixelfront$' | head -n1)
}

# geometry: the game window's place and size, as X Y WIDTH HEIGHT.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# headless_shot NAME SCRIPT: what the headless game shows after the script, as
# $work/NAME.png (800x600).
headless_shot() {
  printf '%s\nshot %s\nwait 1\n' "$2" "$1" >"$work/$1.script"
  "$tool" replay "$work/$1.script" --dir "$game_dir" --shots "$work" >/dev/null
}

# screen_differs_from EXPECTED: pixels of the whole screen that differ from the picture.
screen_differs_from() {
  import -window root "$work/screen.png"
  compare -metric AE "$work/screen.png" "$1" null: 2>&1 || true
}

# expect_screen EXPECTED WHAT: waits up to five seconds for the screen to show the picture
# exactly; keeps the last screenshot and fails otherwise.
expect_screen() {
  local differing=""
  for _ in $(seq 25); do
    differing=$(screen_differs_from "$1")
    [ "$differing" = 0 ] && { echo "ok: $2"; return; }
    sleep 0.2
  done
  cp "$work/screen.png" "/tmp/pixelfront-e2e-$(basename "$0" .sh).png"
  fail "$2: $differing pixels differ (screenshot kept in /tmp/pixelfront-e2e-$(basename "$0" .sh).png)"
}

# on_black SHOT FACTOR X Y OUT: the screen as it should be: black, with the headless shot
# enlarged FACTOR times, pixel for pixel, at X,Y.
on_black() {
  local size
  size=$(xdotool getdisplaygeometry | tr ' ' x)
  convert -size "$size" xc:black \( "$work/$1.png" -scale "$((100 * $2))%" \) -geometry "+$3+$4" -composite \
    "$work/$5.png"
}
