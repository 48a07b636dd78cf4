#!/bin/sh
# The rules soak: TURNS ends of turn with the scripted player firing (from one generator
# state) or advancing (from the other), on every scenario of
# the program folder and on hostile battles, by `simulate` built with AddressSanitizer
# and UBSan (any report stops the run with a non-zero status).
# usage: soak.sh FUZZ_BUILD GAME_DIR TURNS [HOSTILE_COUNT]
set -eu
build=$1
game=$2
turns=$3
hostile=${4:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/simulate_soak" hostile "$work" "$hostile"
for file in "$game"/modules/module*/userstuff/savedata.dat "$work"/hostile-*.dat; do
  for run in "4660 fire" "987654321 advance"; do
    set -- $run
    state=$1
    if ! "$build/simulate_soak" "$file" --turns "$turns" --friendly "$2" --rng "$state" > "$work/out.txt"; then
      echo "soak failed: $file, generator state $state, friendly side $2" >&2
      exit 1
    fi
    echo "$file $state: $(tail -n 1 "$work/out.txt")"
  done
done
