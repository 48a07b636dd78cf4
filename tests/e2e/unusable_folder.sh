#!/usr/bin/env bash
# The installed game started from its desktop entry when it has no folder it can keep its
# files in (XDG_DATA_HOME names /proc/self, a file, or nothing and HOME is unset): the
# window shows the error page, stderr has one line saying what is wrong and what to do,
# and a click, a key or closing the window ends the game with status 1.
# usage: unusable_folder.sh BUILD_DIR TOOL
set -euo pipefail
build=$1
tool=$2
game_dir=$build/share/pixelfront
source "$(dirname "$0")/lib.sh"

install_game
# What the desktop runs: the entry's command, found on the PATH, from the home folder,
# with no terminal.
entry=$(sed -n 's/^Exec=//p' "$prefix/share/applications/pixelfront.desktop")
[ -n "$entry" ] || fail "the desktop entry has no Exec line"
mkdir -p "$work/home"
printf 'not a folder\n' >"$work/a-file"

start_xvfb 1024x768

# start_from_menu VARIABLE-SETTINGS...: the entry's command with the environment given
# (env's NAME=VALUE and -u NAME).
start_from_menu() {
  set -m
  (cd "$work/home" && exec env PATH="$prefix/bin:$PATH" HOME="$work/home" SDL_VIDEODRIVER=x11 env "$@" \
    sh -c "exec $entry" </dev/null) >/dev/null 2>"$work/game.log" &
  game_pid=$!
  set +m
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pixelfront$' | head -n1) ||
    fail "no window opened"
}

# pixel X Y: the colour of the window's pixel, as RRGGBB.
pixel() { convert "$work/page.png" -format "%[hex:p{$1,$2}]" info:; }
# white_in W H X Y: how many white pixels the window has in that rectangle.
white_in() { convert "$work/page.png" -crop "$1x$2+$3+$4" +repage txt:- | grep -c '#FFFFFF' || true; }

# The cases: what the environment is, what stderr must name, how the player leaves.
cases=(
  "XDG_DATA_HOME=/proc/self|XDG_DATA_HOME (/proc/self)|click"
  "XDG_DATA_HOME=$work/a-file|$work/a-file/pixelfront: cannot make the folder|key"
  "-u XDG_DATA_HOME -u HOME|Neither XDG_DATA_HOME nor HOME|close"
)
for c in "${cases[@]}"; do
  IFS='|' read -r setting names leave <<<"$c"
  # shellcheck disable=SC2086 # the settings are env's words
  start_from_menu $setting
  sleep 0.5
  read -r x y _ _ < <(geometry)
  import -window root -crop "800x600+$x+$y" +repage "$work/page.png"
  # The page: the red band with its white frame and heading, the dark page with the text.
  [ "$(pixel 400 24)" = 802020 ] && [ "$(pixel 400 0)" = FFFFFF ] && [ "$(pixel 400 400)" = 181C28 ] ||
    { cp "$work/page.png" /tmp/pixelfront-e2e-unusable_folder.png; fail "$setting: not the error page (kept in /tmp/pixelfront-e2e-unusable_folder.png)"; }
  [ "$(white_in 200 16 16 16)" -gt 100 ] && [ "$(white_in 768 48 16 72)" -gt 400 ] ||
    fail "$setting: the error page has no words"
  [ "$(wc -l <"$work/game.log")" = 1 ] || fail "$setting: stderr has more than one line"
  grep -qF "$names" "$work/game.log" && grep -q -- "--dir DIR" "$work/game.log" ||
    fail "$setting: stderr does not say what is wrong and what to do"
  kill -0 "$game_pid" 2>/dev/null || fail "$setting: the game did not wait on its page"
  case $leave in
    click) xdotool mousemove $((x + 400)) $((y + 300)) click 1 ;;
    key) xdotool key Return ;;
    close) python3 "$(dirname "$0")/close_window.py" "$window" ;;
  esac
  status=0
  timeout 10 tail --pid="$game_pid" -f /dev/null || fail "$setting: the game did not end after a $leave"
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" = 1 ] || fail "$setting: the game ended with $status, not 1"
  echo "ok: $setting: the error page, one line on stderr, ended by a $leave with status 1"
done
