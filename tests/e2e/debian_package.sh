#!/usr/bin/env bash
# The Debian package: made by cpack from the build, named pixelfront_<version>_<arch>.deb,
# depending on the run-time libraries, holding the same tree as the install under /usr.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pixelfront_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no pixelfront_<version>_$(dpkg --print-architecture).deb in: $(ls "$work")"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng zlib1g; do [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"; done
dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/pixelfront ./usr/bin/pixelfront-tool ./usr/share/applications/pixelfront.desktop \
         ./usr/share/icons/hicolor/64x64/apps/pixelfront.png ./usr/share/pixelfront/gfx/title1.png \
         ./usr/share/pixelfront/modules/modulec9/userstuff/savedata.dat ./usr/share/doc/pixelfront/README.md; do
  grep -q " $f\$" "$work/contents" || fail "the package lacks $f"
done
grep -E ' ./usr/share/pixelfront/gfx/title1.png$' "$work/contents" | grep -q '^-r--r--r--' || fail "shipped files not read-only"
echo "ok: $(basename "$deb"), Depends: $depends"
