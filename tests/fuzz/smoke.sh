#!/bin/sh
# The fuzz smoke run: the loader fuzzer for SECONDS seconds from the generated starting
# files and the kept regression inputs. A crash is written to FUZZ_BUILD/artifacts/.
# usage: smoke.sh FUZZ_BUILD REGRESSIONS_DIR SECONDS
set -eu
build=$1
regressions=$2
seconds=$3
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$build/artifacts"
exec "$build/loaders_fuzz" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$corpus" "$build/seeds" "$regressions"
