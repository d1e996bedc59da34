#!/usr/bin/env bash
# Times making the whole set of sound data files (the build does it, so it must stay under
# 3 minutes on 2 cores) and sizes the result (DATA/ must stay under 120 MB).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
TIMEFORMAT="datagen: %R s wall, %U s user, %S s system"
time "$build/tools/datagen/verdanel_datagen" "$out"
du -sb "$out" | awk '{ printf "datagen: %.1f MB in %s\n", $1 / 1e6, "DATA/" }'
