#!/usr/bin/env bash
# CPU of the whole program while a scene and background music play, side by
# side with mpv playing only the same music file, in one private sound server
# and display. usage: bench/music_cpu.sh [seconds] (after a build; BUILD=dir
# picks another build folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
secs=${1:-60}
if [[ "${VERDANEL_BENCH_INNER:-}" != 1 ]]; then
    VERDANEL_BENCH_INNER=1 exec "$root/scripts/test-env.sh" desktop "$0" "$secs"
fi

# user+system CPU seconds of a process and all its threads
cpu_seconds() {
    awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# A program folder of its own, so the build's settings file stays untouched:
# auto-play on, only the custom folder with the one music file.
program_cpu() {
    local music=$1 dir
    dir=$(mktemp -d /tmp/verdanel-bench.XXXXXX)
    cp "$build/verdanel" "$dir/"
    ln -s "$build/DATA" "$dir/DATA"
    mkdir "$dir/Music" "$dir/custom"
    cp "$music" "$dir/custom/"
    printf '[sys]\nSelection=1\nAutoPlay=On\nMusic=On\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=%s\n' \
        "$dir/custom" >"$dir/Sonvire.INI"
    "$dir/verdanel" >"$dir/log" 2>&1 &
    local pid=$!
    sleep "$secs"
    local used
    used=$(cpu_seconds "$pid")
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$dir"
    echo "$used"
}

mpv_cpu() {
    mpv --no-config --no-video --really-quiet --loop-file=inf --ao=pulse "$1" &
    local pid=$!
    sleep "$secs"
    local used
    used=$(cpu_seconds "$pid")
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$used"
}

mp3="$build/Music/SoftLight.mp3"
midi="$build/Music/StillPond.mid"
printf '%-44s %10s %8s\n' "run (${secs} s)" "CPU s" "CPU %"
report() { awk -v n="$1" -v c="$2" -v s="$secs" 'BEGIN { printf "%-44s %10.2f %7.1f%%\n", n, c, c * 100 / s }'; }
report "verdanel: scene 1 + SoftLight.mp3" "$(program_cpu "$mp3")"
report "mpv: SoftLight.mp3 alone" "$(mpv_cpu "$mp3")"
report "verdanel: scene 1 + StillPond.mid" "$(program_cpu "$midi")"
