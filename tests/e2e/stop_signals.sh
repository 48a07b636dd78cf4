#!/usr/bin/env bash
# Ctrl-C (SIGINT), SIGTERM and SIGHUP each end the real game within a second: the window
# closes, the game says why on stderr and ends by the signal, as a shell expects.
set -euo pipefail
game_dir=$1
tool=$2
source "$(dirname "$0")/lib.sh"

start_xvfb 1024x768
headless_shot title "pointer 300 200"

for sig in TERM INT HUP; do
  start_game
  read -r x y _ _ < <(geometry)
  xdotool mousemove --window "$window" 300 200
  on_black title 1 "$x" "$y" title_screen
  expect_screen "$work/title_screen.png" "SIG$sig: the title page is up"

  watchdog_fired="$work/watchdog.$sig"
  (sleep 1; kill -0 "$game_pid" 2>/dev/null && touch "$watchdog_fired" && kill -KILL "$game_pid") &
  watchdog=$!
  start=$(date +%s%N)
  kill -"$sig" "$game_pid"
  status=0
  wait "$game_pid" || status=$?
  took=$((($(date +%s%N) - start) / 1000000))
  kill "$watchdog" 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
  game_pid=""
  [ -e "$watchdog_fired" ] && fail "SIG$sig: the game was still running a second later"
  expected=$((128 + $(kill -l "$sig")))
  [ "$status" = "$expected" ] || fail "SIG$sig: ended with status $status, not $expected"
  grep -q "pixelfront: stopped" "$work/game.log" || fail "SIG$sig: nothing said on stderr"
  if xdotool search --onlyvisible --name '^Pixelfront$' >/dev/null 2>&1; then fail "SIG$sig: the window is still open"; fi
  echo "ok: SIG$sig ended the game in $took ms with status $status"
done
