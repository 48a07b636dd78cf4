#!/usr/bin/env bash
# A save killed at each of its renames (strace's fault injection sends SIGKILL at the
# rename), then the game started again and the save loaded: the folder holds the old
# saved game or the new one, its three files (board, turn counters, statistics) all of the
# same save, and nothing half-done.
# usage: save_killed_at_each_rename.sh DATA_DIR TOOL
set -euo pipefail
data=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! strace -f -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: skipped"
  exit 77
fi

# Scenario 1 saved (the old save), a turn played (its frames and the results page that
# follows take script time, so the next keys wait for them), saved again (the new save).
save_click='click left 660 582'
cat >"$work/play.script" <<SCRIPT
key Enter
wait 2
key 1
wait 3
$save_click
wait 3
click left 760 582
wait 3000
key Escape
wait 3
$save_click
wait 3
SCRIPT
head -n 6 "$work/play.script" >"$work/first-save.script"
cat >"$work/load.script" <<SCRIPT
key Enter
wait 2
key 1
wait 3
click left 705 582
wait 3
SCRIPT

folder() { rm -rf "$work/$1"; cp -a "$data" "$work/$1"; }
slot=modules/module1/userstuff

folder old && "$tool" replay "$work/first-save.script" --dir "$work/old" --in-place >/dev/null
folder new && "$tool" replay "$work/play.script" --dir "$work/new" --in-place >/dev/null
cmp -s "$work/old/$slot/save.dat" "$work/new/$slot/save.dat" && fail "the two saves do not differ"
cmp -s "$work/old/$slot/turn.dat" "$work/new/$slot/turn.dat" && fail "the two turn files do not differ"
cmp -s "$work/old/$slot/stats.dat" "$work/new/$slot/stats.dat" && fail "the two statistics files do not differ"

# Which renames belong to the last save: every rename the run makes, in order.
folder traced
strace -f -qq -e trace=rename,renameat,renameat2 -o "$work/renames.txt" \
  "$tool" replay "$work/play.script" --dir "$work/traced" --in-place >/dev/null
mapfile -t renames < <(grep -E 'rename' "$work/renames.txt")
last_save=()
for i in "${!renames[@]}"; do
  [[ "${renames[$i]}" == *"/$slot/"* && "${renames[$i]}" =~ (save\.dat|turn\.dat|stats\.dat)(\.pair)?\" ]] || continue
  [[ "${renames[$i]}" == *autosave* || "${renames[$i]}" == *autoturn* || "${renames[$i]}" == *autostats* ]] && continue
  last_save+=($((i + 1)))
done
# The first save's renames come first; the last save's are the last four: the record, then
# the three files.
[ "${#last_save[@]}" -ge 8 ] || fail "expected the renames of two saves, found: ${last_save[*]:-none}"
last_save=("${last_save[@]: -4}")

for n in "${last_save[@]}"; do
  folder killed
  strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=KILL:when="$n" \
    "$tool" replay "$work/play.script" --dir "$work/killed" --in-place >/dev/null 2>&1 && fail "rename $n: not killed"
  "$tool" replay "$work/load.script" --dir "$work/killed" --in-place >/dev/null 2>"$work/load.log" ||
    fail "rename $n: the game did not start again: $(cat "$work/load.log")"
  grep -q "Cannot load" "$work/load.log" && fail "rename $n: the load failed: $(cat "$work/load.log")"
  grep -q "statistics" "$work/load.log" && fail "rename $n: the statistics were refused: $(cat "$work/load.log")"
  which=""
  for pair in old new; do
    cmp -s "$work/killed/$slot/save.dat" "$work/$pair/$slot/save.dat" &&
      cmp -s "$work/killed/$slot/turn.dat" "$work/$pair/$slot/turn.dat" &&
      cmp -s "$work/killed/$slot/stats.dat" "$work/$pair/$slot/stats.dat" && which=$pair
  done
  [ -n "$which" ] || fail "rename $n: save.dat, turn.dat and stats.dat are not of the same save"
  leftovers=$(ls -A "$work/killed/$slot" | grep -E '\.(tmp|pair)$' || true)
  [ -z "$leftovers" ] || fail "rename $n: left behind: $leftovers"
  echo "ok: killed at rename $n, the load found the $which save, whole"
done
