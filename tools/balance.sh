#!/bin/sh
# Re-makes the balance tables of docs/balance.md: every scenario source's battle in the
# program folder, TURNS ends of turn (default 30) from three generator states, with the
# friendly side holding, firing and advancing (`pixelfront-tool simulate`). Runs JOBS
# simulations at a time (default 2) at low priority; takes some minutes. SCENARIOS (a
# list of source names without .txt) limits the run to those battles.
# MODES (default "hold fire advance") limits it to some friendly sides.
# usage: [SCENARIOS="a1-hollin-crossroads ..."] [MODES=advance] tools/balance.sh TOOL GAME_DIR [TURNS] [JOBS] > tables.md
set -eu
tool=$1
game=$2
turns=${3:-30}
jobs=${4:-2}
sources=$(cd "$(dirname "$0")/../scenarios" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
states="4660 12345 987654321"

# The program folder's scenario folder of a source: a1 is modules/module1, b4 moduleb4, c9 modulec9.
folder() {
  series=$(echo "$1" | cut -c1)
  digit=$(echo "$1" | cut -c2)
  case $series in a) echo "modules/module$digit" ;; *) echo "modules/module$series$digit" ;; esac
}

names=${SCENARIOS:-$(cd "$sources" && ls *.txt | sed 's/\.txt$//')}
for name in $names; do
  data="$game/$(folder "$name")/userstuff/savedata.dat"
  for mode in ${MODES:-hold fire advance}; do
    for state in $states; do
      echo "$tool simulate $data --turns $turns --friendly $mode --rng $state > $work/$name.$mode.$state"
    done
  done
done | xargs -P "$jobs" -I CMD nice sh -c 'CMD'

# hold and fire: the first turn with a shot in the computer's turn, the first turn at
# +100 or -100, the units left at the end.
quiet() {
  awk '
    $10 > 0 && !shot { shot = $2 }
    ($4 >= 100 || $4 <= -100) && !top { top = $2 " at " ($4 > 0 ? "100" : "-100") }
    { last = $6 "-" $8 }
    END {
      printf "%s; %s; %s", shot ? "fights from " shot : "no shot", top ? top : "no 100", last
    }' "$1"
}

case " ${MODES:-hold fire advance} " in *" hold fire "*)
echo "| Scenario | hold, 4660 | hold, 12345 | hold, 987654321 | fire, 4660 | fire, 12345 | fire, 987654321 |"
echo "|---|---|---|---|---|---|---|"
for name in $names; do
  row="| $name"
  for mode in hold fire; do
    for state in $states; do row="$row | $(quiet "$work/$name.$mode.$state")"; done
  done
  echo "$row |"
done
echo ;;
esac
# advance: the first turn with a shot of either side, the first turn at +100 or -100, the
# units left after turns 10 and 30 and the score at the end; then whether the battle
# meets the targets (a shot by turn 3, no side at 100 before turn 6, in every state).
advancing() {
  awk '
    ($10 > 0 || $14 > 0) && !shot { shot = $2 }
    ($4 >= 100 || $4 <= -100) && !top { top = $2; side = "-100"; if ($4 > 0) side = "100" }
    $2 == 10 { ten = $6 "-" $8 }
    { last = $6 "-" $8; score = $4 }
    END {
      first = "no shot"
      if (shot) first = "shot " shot
      hundred = "no 100"
      if (top) hundred = top " at " side
      printf "%s; %s; %s; %s; %s|", first, hundred, ten, last, score
      early = (shot > 0 && shot <= 3) ? 1 : 0
      late = (top == 0 || top >= 6) ? 1 : 0
      outcome = "open"
      if (score >= 100) outcome = "+"
      if (score <= -100) outcome = "-"
      printf "%d|%d|%s", early, late, outcome
    }' "$1"
}

case " ${MODES:-hold fire advance} " in *" advance "*) ;; *) exit 0 ;; esac
echo "| Scenario | advance, 4660 | advance, 12345 | advance, 987654321 | targets |"
echo "|---|---|---|---|---|"
decided=0
for name in $names; do
  row="| $name"
  shots=1 early=1 outcomes=""
  for state in $states; do
    summary=$(advancing "$work/$name.advance.$state")
    row="$row | $(echo "$summary" | cut -d'|' -f1)"
    [ "$(echo "$summary" | cut -d'|' -f2)" = 1 ] || shots=0
    [ "$(echo "$summary" | cut -d'|' -f3)" = 1 ] || early=0
    outcomes="$outcomes $(echo "$summary" | cut -d'|' -f4)"
  done
  verdict=""
  [ $shots = 1 ] || verdict="$verdict no shot by 3;"
  [ $early = 1 ] || verdict="$verdict 100 before 6;"
  case $outcomes in
    " + + +" | " - - -") verdict="$verdict one-sided (${outcomes# });"; decided=$((decided + 1)) ;;
  esac
  echo "$row | ${verdict:- met} |"
done
echo
echo "Battles with the same one-sided result in all three states: $decided of $(echo $names | wc -w)."
