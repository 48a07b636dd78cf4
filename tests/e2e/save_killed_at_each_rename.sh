#!/usr/bin/env bash
# Saves, autosaves and the start's settling cut short or failing at each of their steps
# (strace's fault injection: SIGKILL at a rename, EIO from a rename or an fsync, ENOLCK from
# flock), then the game started again and the save loaded, as a player would: the folder
# holds the old save or the new one, its three files (board, turn counters, statistics)
# all of the same save, the slot saves again, no temporary or record is left anywhere in
# the folder, and every failure was told on the game's message line (stderr).
# usage: save_killed_at_each_rename.sh DATA_DIR TOOL
set -euo pipefail
data=$1
tool=$2
work=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! strace -f -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: skipped"
  exit 77
fi

# Scenario 1 saved (the old save), a turn played (its frames and the results page that
# follows take script time, so the next keys wait for them; the computer's turn ends with
# an autosave), saved again (the new save).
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
{ cat "$work/load.script"; printf '%s\nwait 3\n' "$save_click"; } >"$work/load-save.script"

folder() { rm -rf "$work/$1"; cp -a "$data" "$work/$1"; }
replay() { "$tool" replay "$work/$1.script" --dir "$work/$2" --in-place; }
slot=modules/module1/userstuff
save_set=(save.dat turn.dat stats.dat)
auto_set=(autosave.dat autoturn.dat autostats.dat)

folder old && replay first-save old >/dev/null
folder new && replay play new >/dev/null
for f in "${save_set[@]}"; do cmp -s "$work/old/$slot/$f" "$work/new/$slot/$f" && fail "the two saves' $f do not differ"; done
[ ! -e "$work/old/$slot/autosave.dat" ] && [ -e "$work/new/$slot/autosave.dat" ] || fail "only the played turn autosaves"

# Which calls belong to the last save and to the autosave: every rename and fsync the run
# makes, in order, with the files they name.
folder traced
strace -f -qq -y -e trace=rename,renameat,renameat2,fsync -o "$work/calls.txt" \
  "$tool" replay "$work/play.script" --dir "$work/traced" --in-place >/dev/null
mapfile -t renames < <(grep -E 'rename' "$work/calls.txt")
mapfile -t fsyncs < <(grep -E 'fsync\(' "$work/calls.txt")
# numbers (1-based) of the calls in $2 (an array's name) naming the slot and matching $1
calls_of() {
  local -n list=$2
  local i
  for i in "${!list[@]}"; do
    [[ "${list[$i]}" == *"/$slot"* && "${list[$i]}" =~ $1 ]] && echo $((i + 1))
  done
  return 0
}
mapfile -t save_renames < <(calls_of '(save|turn|stats)\.dat(\.pair)?"' renames)
mapfile -t auto_renames < <(calls_of 'auto(save|turn|stats)\.dat(\.pair)?"' renames)
# The first save's renames come first; the last save's are the last four: the record, then
# the three files. The autosave makes four of its own.
[ "${#save_renames[@]}" -ge 8 ] || fail "expected the renames of two saves, found: ${save_renames[*]:-none}"
[ "${#auto_renames[@]}" -eq 4 ] || fail "expected the four renames of one autosave, found: ${auto_renames[*]:-none}"
save_renames=("${save_renames[@]: -4}")
# The last save's fsyncs: its three files, its record, then the folder after the record,
# after the renames, after the record is removed.
mapfile -t save_fsyncs < <(calls_of '(save|turn|stats)\.dat[^/]*>|userstuff>' fsyncs)
save_fsyncs=("${save_fsyncs[@]: -7}")
[[ "${fsyncs[$((save_fsyncs[0] - 1))]}" == *save.dat.*.tmp* && "${fsyncs[$((save_fsyncs[4] - 1))]}" == *userstuff\>* ]] ||
  fail "the last save's fsyncs are not where expected: ${save_fsyncs[*]}"

# A folder left by a save killed between its renames: save.dat new, turn.dat and
# stats.dat still the old, the record and their temporaries beside them.
folder between
strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
  -e inject=rename,renameat,renameat2:signal=KILL:when="${save_renames[2]}" \
  "$tool" replay "$work/play.script" --dir "$work/between" --in-place >/dev/null 2>&1 && fail "not killed between the renames"
ls "$work/between/$slot" | grep -q '\.pair$' || fail "the killed save left no record"

same_set() {  # same_set FOLDER REFERENCE FILES...: the files of the slot equal the reference's
  local a=$1 b=$2 f
  shift 2
  for f; do
    if [ -e "$b/$slot/$f" ]; then cmp -s "$a/$slot/$f" "$b/$slot/$f" || return 1
    else [ ! -e "$a/$slot/$f" ] || return 1; fi
  done
}

# name | folder to start from | what runs under the fault | strace's fault | the save found after
# (old, new, either) | the autosave found after | words the game must have said
rows=(
  "save killed at its record|fresh|play|rename=${save_renames[0]}:signal=KILL|old|new|"
  "save killed at save.dat|fresh|play|rename=${save_renames[1]}:signal=KILL|new|new|"
  "save killed at turn.dat|fresh|play|rename=${save_renames[2]}:signal=KILL|new|new|"
  "save killed at stats.dat|fresh|play|rename=${save_renames[3]}:signal=KILL|new|new|"
  "autosave killed at its record|fresh|play|rename=${auto_renames[0]}:signal=KILL|old|none|"
  "autosave killed at autosave.dat|fresh|play|rename=${auto_renames[1]}:signal=KILL|old|new|"
  "autosave killed at autoturn.dat|fresh|play|rename=${auto_renames[2]}:signal=KILL|old|new|"
  "autosave killed at autostats.dat|fresh|play|rename=${auto_renames[3]}:signal=KILL|old|new|"
  "save.dat's rename refused|fresh|play|rename=${save_renames[1]}:error=EIO|old|new|save.dat: cannot replace (Input/output error)"
  "turn.dat's rename refused once|fresh|play|rename=${save_renames[2]}:error=EIO|new|new|"
  "autoturn.dat's rename refused once|fresh|play|rename=${auto_renames[2]}:error=EIO|new|new|"
  "a file of the save not flushed|fresh|play|fsync=${save_fsyncs[1]}:error=EIO|old|new|turn.dat: cannot flush to disk (Input/output error)"
  "the save's record not flushed|fresh|play|fsync=${save_fsyncs[4]}:error=EIO|old|new|could not be flushed to disk (Input/output error)); the previous files are kept"
  "the save's renames not flushed|fresh|play|fsync=${save_fsyncs[5]}:error=EIO|new|new|save.dat: saved, but could not be flushed to disk (Input/output error)"
  "no locks available|fresh|play|flock=1+:error=ENOLCK|new|new|save.dat: saved without locking the folder (No locks available)"
  "the start's settling killed at turn.dat|between|load|rename=1:signal=KILL|new|new|"
  "the start's settling killed at stats.dat|between|load|rename=2:signal=KILL|new|new|"
  "the start's settling refused, the folder read-only|between|load|rename=1+:error=EACCES|new|new|cannot finish the interrupted save (Permission denied); it is read where it lies"
)

for row in "${rows[@]}"; do
  IFS='|' read -r name from run fault want_save want_auto says <<<"$row"
  call=${fault%%=*}
  calls=$call
  [ "$call" = rename ] && calls=rename,renameat,renameat2
  if [ "$from" = fresh ]; then folder case; else rm -rf "$work/case"; cp -a "$work/between" "$work/case"; fi
  strace -f -qq -o /dev/null -e trace="$calls" -e inject="$calls:when=${fault#*=}" -e signal=none \
    "$tool" replay "$work/$run.script" --dir "$work/case" --in-place >/dev/null 2>"$work/faulted.log" || true
  # Started again: the save loads, whole.
  replay load case >/dev/null 2>"$work/load.log" || fail "$name: the game did not start again: $(cat "$work/load.log")"
  grep -q "Cannot load" "$work/load.log" && fail "$name: the load failed: $(cat "$work/load.log")"
  grep -q "statistics" "$work/load.log" && fail "$name: the statistics were refused: $(cat "$work/load.log")"
  found=""
  for which in old new; do same_set "$work/case" "$work/$which" "${save_set[@]}" && found=$which; done
  [ -n "$found" ] || fail "$name: save.dat, turn.dat and stats.dat are not of the same save"
  [ "$found" = "$want_save" ] || fail "$name: found the $found save, expected the $want_save one"
  auto=""
  same_set "$work/case" "$work/new" "${auto_set[@]}" && auto=new
  same_set "$work/case" "$work/old" "${auto_set[@]}" && auto=none
  [ "$auto" = "$want_auto" ] || fail "$name: the autosave is ${auto:-a mix}, expected ${want_auto}"
  if [ -n "$says" ]; then
    grep -qF -- "$says" "$work/faulted.log" "$work/load.log" ||
      fail "$name: the game did not say \"$says\": $(cat "$work/faulted.log" "$work/load.log")"
  fi
  leftovers=$(cd "$work/case" && find . \( -name '*.tmp' -o -name '*.pair' -o -name '*.stuck*' \) -print)
  [ -z "$leftovers" ] || fail "$name: left behind: $leftovers"
  # The slot saves again.
  replay load-save case >/dev/null 2>"$work/again.log" || fail "$name: the second start failed"
  grep -q "Cannot" "$work/again.log" && fail "$name: the slot does not save again: $(cat "$work/again.log")"
  echo "ok: $name: the $found save, whole${says:+, and the game said so}"
done

# A second game in the folder: the start asks first; N quits before the title page, Y
# plays on (and saves).
folder twice
flock "$work/twice/.pixelfront-running" sleep 60 &
holder=$!
for _ in $(seq 50); do flock -n "$work/twice/.pixelfront-running" true || break; sleep 0.05; done
printf 'wait 1\nkey N\nwait 5\n' >"$work/quit.script"
frames=$(replay quit twice 2>&1 | sed -n 's/^frames //p')
[ "$frames" = 1 ] || fail "N on the second game's question: $frames frames, expected the question's alone"
{ printf 'wait 1\nkey Y\nwait 1\n'; cat "$work/load-save.script"; } >"$work/playon.script"
sed -i '/click left 705 582/,+1d' "$work/playon.script"
replay playon twice >/dev/null 2>"$work/playon.log" || fail "Y on the second game's question: $(cat "$work/playon.log")"
[ -e "$work/twice/$slot/save.dat" ] || fail "Y on the second game's question: the game did not play on and save"
echo "ok: a second game in the folder asks first: N quits, Y plays on"
kill "$holder" 2>/dev/null || true
holder=""
