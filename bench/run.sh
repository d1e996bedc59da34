#!/usr/bin/env bash
# Runs every benchmark and prints its table.
set -euo pipefail
"$(dirname "$0")/datagen.sh"
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/build/bench/mixer_bench"
"$top/bench/player_bench.sh" "$top/build"
"$top/bench/measure_process.sh" "$top/build" "${VERDANEL_BENCH_SECONDS:-30}"
# The whole program against sox and mpv, start-up and latencies heard at the
# sink, dropouts under load: its table goes to build/bench/whole_program.txt.
"$top/bench/whole_program.sh"
