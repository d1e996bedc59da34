#!/bin/sh
# Builds the WAV reader's fuzz targets with clang into build-fuzz/ and runs
# each for the given number of seconds (default 60) from the seed corpus.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 --target riff_reader_fuzz wave_data_fuzz
for name in riff_reader wave_data; do
    # Work on a copy: the seed corpus in the tree stays as it is.
    corpus=$build/fuzz/corpus-$name
    mkdir -p "$corpus"
    cp "$root/tests/fuzz/corpus/$name"/* "$corpus/"
    echo "== ${name}_fuzz for ${seconds} s"
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        "$corpus"
done
