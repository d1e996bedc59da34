#!/usr/bin/env bash
# measure_process.sh [BUILD_DIR] [SECONDS]
# Whole-process cost of looping one WAV file for SECONDS (default 30) through
# ALSA "default" into a private PulseAudio null sink: the engine (loop_player),
# sox's play and mpv, one after the other in the same run. Prints CPU seconds
# (user + system) and peak resident memory of each.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
seconds=${2:-30}
clip=10  # seconds of the looped file
((seconds % clip == 0)) || { echo "SECONDS must be a multiple of $clip" >&2; exit 2; }

exec "$top/scripts/test-env.sh" pulse bash -s "$build" "$seconds" "$clip" <<'INNER'
set -euo pipefail
build=$1 seconds=$2 clip=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/loop.wav
sox -n -r 44100 -c 2 -b 16 "$file" synth "$clip" pinknoise vol 0.3
repeats=$((seconds / clip - 1))

measure() { # measure <name> <command...>
    local name=$1; shift
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
        { echo "$name failed:" >&2; cat "$work/err" >&2; return 1; }
    read -r wall user sys rss <"$work/time"
    awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v r="$rss" 'BEGIN {
        printf "%-12s %8.2f %8.2f %8.2f %8.2f %7.2f%% %9.1f\n", n, w, u, s, u + s, 100 * (u + s) / w, r / 1024 }'
}

printf "%-12s %8s %8s %8s %8s %8s %9s\n" player wall_s user_s sys_s cpu_s cpu/wall rss_MiB
measure verdanel "$build/bench/loop_player" "$file" "$seconds"
measure sox-play env AUDIODRIVER=alsa play -q "$file" repeat "$repeats"
measure mpv mpv --no-config --really-quiet --no-video --ao=alsa --loop-file="$repeats" "$file"
INNER
