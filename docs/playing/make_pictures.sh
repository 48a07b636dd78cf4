#!/bin/sh
# Makes the pictures of the player's guide: plays every docs/playing/*.script in a copy of
# the game's shipped files (never in a folder a player plays in, whose changed files would
# show) and writes the frames the scripts mark into docs/playing/.
# Usage: docs/playing/make_pictures.sh [BUILD_FOLDER]
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/pixelfront-tool"
[ -x "$tool" ] || { echo "make_pictures.sh: $tool not found; build the game first" >&2; exit 1; }
[ -d "$build/share/pixelfront/gfx" ] || { echo "make_pictures.sh: $build/share/pixelfront is not made; build shipped_files first" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -R "$build/share/pixelfront" "$tmp/game"
for script in "$here"/*.script; do
  echo "$(basename "$script")"
  "$tool" replay "$script" --dir "$tmp/game" --shots "$here" >/dev/null
done
