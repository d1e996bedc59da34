#!/bin/sh
# fuzz.sh [SECONDS [NAME...]]
# Builds the fuzz targets with clang into build-fuzz/ (FUZZ_BUILD names another
# folder) and runs each named target (default: all) for SECONDS (default 60)
# from a copy of its seed corpus. SECONDS 0 only builds. FUZZ_SECONDS, when
# set, caps SECONDS for a quick pass (a check before merging, say).
set -eu
seconds=${1:-60}
if [ -n "${FUZZ_SECONDS:-}" ] && [ "$seconds" -gt "$FUZZ_SECONDS" ]; then
    seconds=$FUZZ_SECONDS
fi
[ $# -gt 0 ] && shift
names=${*:-riff_reader wave_data ini_file midi_duration music_decoder}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
targets=
for name in $names; do targets="$targets ${name}_fuzz"; done
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets
[ "$seconds" -gt 0 ] || exit 0
for name in $names; do
    # Work on a copy: the seed corpus in the tree stays as it is.
    corpus=$build/fuzz/corpus-$name
    mkdir -p "$corpus"
    cp "$root/tests/fuzz/corpus/$name"/* "$corpus/"
    echo "== ${name}_fuzz for ${seconds} s"
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$name-" "$corpus"
done
