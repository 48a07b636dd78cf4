#!/usr/bin/env bash
# The first start of an installed game, stopped at each step of laying out the player's
# folder: a file's write and rename, the one flush of all the laid-out files, and the
# write, flush and rename of the record that vouches for them. Each step once fails
# (strace's fault injection returns the error a full or failing disk gives) and once is
# killed. After each the game starts again: the failure was said, the folder is laid out
# as shipped, the player's own files are as they were, and scenario 1 loads as from the
# shipped files. Last, a file a power cut left short is found and laid out again.
# usage: layout_killed_at_each_step.sh DATA_DIR TOOL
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

# Installed as a player has it: the game in bin/, its files beside it in share/pixelfront.
mkdir -p "$work/prefix/bin" "$work/prefix/share"
cp "$(dirname "$tool")/pixelfront" "$work/prefix/bin/"
cp -a "$data" "$work/prefix/share/pixelfront"
game=$work/prefix/bin/pixelfront
export XDG_DATA_HOME=$work/xdg HOME=$work/home
players=$XDG_DATA_HOME/pixelfront
slot=modules/module1/userstuff

# What the player had before the first start: settings of their own and a saved game.
mkdir -p "$work/mine"
printf 'Delay1 9\nDelay2 9\nDelay3 9\nDelay4 0\nDelay5 0\nWindowed Y\n' >"$work/mine/values.txt"
cp "$data/modules/module2/userstuff/savedata.dat" "$work/mine/save.dat"
players_folder() {
  rm -rf "$players"
  mkdir -p "$players/gfx" "$players/$slot"
  cp "$work/mine/values.txt" "$players/gfx/values.txt"
  cp "$work/mine/save.dat" "$players/$slot/save.dat"
}

# Scenario 1 started from the menu; its world as the replay's check reports it. The
# reference: the shipped files with the player's settings.
cat >"$work/scenario1.script" <<SCRIPT
key Enter
wait 2
key 1
wait 3
check scenario1
SCRIPT
scenario1() {
  "$tool" replay "$work/scenario1.script" --dir "$1" 2>"$work/replay.log" | grep '^check scenario1' || true
}
cp -a "$data" "$work/reference"
cp "$work/mine/values.txt" "$work/reference/gfx/values.txt"
reference=$(scenario1 "$work/reference")
[ -n "$reference" ] || fail "scenario 1 does not start from the shipped files: $(cat "$work/replay.log")"

# The folder as shipped, but for the player's files (their own) and temporaries of
# writes that were stopped.
check_folder() {
  diff -rq "$data" "$players" >"$work/diff.txt" || true
  local unexpected
  unexpected=$(grep -v -e "^Files .*/gfx/values.txt and .* differ$" -e "^Only in $players/$slot: save.dat$" \
    -e "^Files .*/.pixelfront-layout and .* differ$" -e "^Only in $data: .assets-stamp$" -e "\.tmp$" "$work/diff.txt" ||
    true)
  [ -z "$unexpected" ] || fail "$1: the folder is not laid out as shipped: $unexpected"
  cmp -s "$players/gfx/values.txt" "$work/mine/values.txt" || fail "$1: the player's settings changed"
  cmp -s "$players/$slot/save.dat" "$work/mine/save.dat" || fail "$1: the player's saved game changed"
  [ "$(scenario1 "$players")" = "$reference" ] ||
    fail "$1: scenario 1 does not start as from the shipped files: $(cat "$work/replay.log")"
}

# A first start traced: the steps in order, and where each kind of step is.
players_folder
strace -f -qq -e trace=write,rename,renameat,renameat2,fsync,syncfs -o "$work/steps.txt" "$game" --check \
  >"$work/check.txt" 2>/dev/null || fail "the first start failed: $(cat "$work/check.txt")"
check_folder "untouched first start"
grep -q "Kept 1 file(s) you changed instead of the shipped version: gfx/values.txt" "$work/check.txt" ||
  fail "the kept settings were not said: $(cat "$work/check.txt")"
record_rename=$(grep -E 'rename' "$work/steps.txt" | grep -n '/.pixelfront-layout")' | cut -d: -f1)
record_write=$(grep -E 'write\(' "$work/steps.txt" | grep -n '"pixelfront layout 1' | cut -d: -f1)
[ -n "$record_rename" ] && [ -n "$record_write" ] || fail "no record written: $(cat "$work/steps.txt" | tail)"
[ "$record_rename" -gt 600 ] && [ "$record_write" -gt 600 ] || fail "too few files written before the record"
# Every laid-out file reaches the disk before the record is written, flushed and renamed,
# and the folder is synced after.
order=$(grep -E 'syncfs|fsync|"pixelfront layout 1|/.pixelfront-layout"\)' "$work/steps.txt" |
  sed -E 's/.*(syncfs|fsync|pixelfront layout 1|rename).*/\1/' | tr '\n' ' ')
[ "$order" = "syncfs pixelfront layout 1 fsync rename fsync " ] || fail "the steps go in the order: $order"
echo "ok: the first start lays out the files, flushes them, then writes, flushes and renames the record"

# step | syscalls | which one | what happens there | what the start says
steps=(
  "a file's write|write|500|error=ENOSPC|No space left on device"
  "a file's write|write|500|signal=KILL|"
  "a file's rename|rename,renameat,renameat2|300|error=EIO|Input/output error"
  "a file's rename|rename,renameat,renameat2|300|signal=KILL|"
  "the flush of the files|syncfs|1|error=EIO|Input/output error"
  "the flush of the files|syncfs|1|signal=KILL|"
  "the record's write|write|$record_write|error=ENOSPC|No space left on device"
  "the record's write|write|$record_write|signal=KILL|"
  "the record's flush|fsync|1|error=EIO|Input/output error"
  "the record's rename|rename,renameat,renameat2|$record_rename|error=EIO|Input/output error"
  "the record's rename|rename,renameat,renameat2|$record_rename|signal=KILL|"
  "the folder's sync|fsync|2|error=EIO|Input/output error"
)
for step in "${steps[@]}"; do
  IFS='|' read -r what calls when how said <<<"$step"
  players_folder
  status=0
  # In a subshell, so that the shell's word of the kill goes to the log with the rest.
  (strace -f -qq -o /dev/null -e trace="$calls" -e inject="$calls:$how:when=$when" "$game" --check; exit $?) \
    >"$work/check.txt" 2>"$work/stderr.txt" || status=$?
  if [ -n "$said" ]; then
    [ "$status" = 1 ] || fail "$what ($how): the start ended with $status"
    grep -q "Could not lay out all of the game's files: $players.*($said)" "$work/check.txt" ||
      fail "$what ($how): the failure was not said: $(cat "$work/check.txt")"
  else
    [ "$status" = 137 ] || fail "$what ($how): not killed (status $status)"
  fi
  "$game" --check >"$work/again.txt" 2>/dev/null || fail "$what ($how): the next start failed: $(cat "$work/again.txt")"
  grep -q -e "damaged" -e "Could not" "$work/again.txt" && fail "$what ($how): the next start says: $(cat "$work/again.txt")"
  kept=$(grep -o "Kept [0-9]* file(s) you changed instead of the shipped version: [^ ]*" "$work/again.txt" || true)
  [ -z "$kept" ] || [ "$kept" = "Kept 1 file(s) you changed instead of the shipped version: gfx/values.txt." ] ||
    fail "$what ($how): the next start kept: $kept"
  check_folder "$what ($how)"
  echo "ok: $what, $how: ${said:+said ($said), }laid out at the next start, scenario 1 starts"
done

# A power cut after a layout left scenario 1's file short (empty in its first part, as
# the disk had it), its time as written. The next start sets it aside and lays it out again.
scenario_file=$players/$slot/savedata.dat
written=$(stat -c %y "$scenario_file")
head -c 100 "$scenario_file" >"$work/short.dat"
truncate -s 100 "$scenario_file"
touch -d "$written" "$scenario_file"
"$game" --check >"$work/again.txt" 2>/dev/null || fail "after a power cut: the start failed: $(cat "$work/again.txt")"
grep -q "Laid out again 1 damaged file(s).*$slot/savedata.dat.*kept as $slot/savedata.dat.damaged" "$work/again.txt" ||
  fail "after a power cut: the repair was not said: $(cat "$work/again.txt")"
cmp -s "$scenario_file.damaged" "$work/short.dat" || fail "after a power cut: the damaged file was not kept aside"
rm "$scenario_file.damaged"
check_folder "after a power cut"
echo "ok: a scenario file a power cut left short is laid out again, the damaged one kept aside"
