#!/usr/bin/env bash
# whole_program.sh [OUTPUT_FILE]
# The whole program against what people would use instead, in one run, on
# one private sound server (null sink) and display, everything measured from
# outside the processes: CPU and peak memory while playing, the idle cost,
# start-up, scene switch and Stop heard at the sink, dropouts under full
# load, and the mixer's offline throughput. Prints a table and writes it to
# OUTPUT_FILE (default build/bench/whole_program.txt).
# BENCH_SECONDS (default 60) is the length of each CPU measurement,
# BENCH_STRESS_SECONDS (default 600) that of the run under load.
# BENCH_MUSIC_SECONDS (default 60) that of each music run under load.
# BENCH_PARTS (default all) picks parts by name: cpu idle startup latency
# toggles stress music mixer, e.g. BENCH_PARTS="latency toggles".
# BENCH_STARTUP_RUNS (default 10) is the number of starts of the program and
# of the bare window beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
if [[ "${VERDANEL_BENCH_INNER:-}" != 1 ]]; then
    out=${1:-$build/bench/whole_program.txt}
    VERDANEL_BENCH_INNER=1 exec "$root/scripts/test-env.sh" desktop "$0" "$out"
fi
out=$1
secs=${BENCH_SECONDS:-60}
stress_secs=${BENCH_STRESS_SECONDS:-600}
music_secs=${BENCH_MUSIC_SECONDS:-60}
parts=" ${BENCH_PARTS:-all} "
part() { [[ $parts == *" all "* || $parts == *" $1 "* ]]; }
# The drivers of the whole-program tests: clicks, windows, the sink's recording.
source "$root/tests/program/e2e/lib.sh" "$build" "$build/tests/audio_probe"
table=$work/table

row() { printf '%-46s %s\n' "$1" "$2" | tee -a "$table"; }

# user+system CPU seconds of a process with all its threads, and its peak RSS.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }
peak_mib() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
switches_of() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
streams_of() { pactl list sink-inputs | grep -c "application.process.id = \"$1\"" || true; }

# measure NAME PID: CPU per minute and wake-ups (context switches of all its
# threads) per second over $secs after a few seconds of settling, and the peak
# RSS; the process is stopped afterwards.
measure() {
    local name=$1 p=$2 c0 c1 w0 w1
    sleep 3
    c0=$(cpu_of "$p") w0=$(switches_of "$p")
    sleep "$secs"
    c1=$(cpu_of "$p") w1=$(switches_of "$p")
    row "$name" "$(awk -v a="$c0" -v b="$c1" -v s="$secs" 'BEGIN { printf "%6.2f CPU s/min", (b - a) * 60 / s }')   $(awk -v a="$w0" -v b="$w1" -v s="$secs" 'BEGIN { printf "%5.1f wake-ups/s", (b - a) / s }')   $(peak_mib "$p") MiB peak RSS"
    kill -TERM "$p"
    wait "$p" 2>/dev/null || true
}

# The program in its own folder with the given settings; $pid is its process.
program_with() {
    make_program_folder
    printf '%b' "$1" >"$prog/Sonvire.INI"
    start_program
}

base=$work/base.wav
cp "$build/DATA/A000.001" "$base"
printf 'RIFF' | dd of="$base" bs=1 seek=0 conv=notrunc status=none
printf 'WAVEfmt' | dd of="$base" bs=1 seek=8 conv=notrunc status=none
printf 'data' | dd of="$base" bs=1 seek=36 conv=notrunc status=none
mp3=$(ls "$build"/Music/*.mp3 | head -1)
midi=$(ls "$build"/Music/*.mid | head -1)
mkdir -p "$work/mp3" "$work/midi"
cp "$mp3" "$work/mp3/"
cp "$midi" "$work/midi/"

{
    echo "Verdanel whole-program benchmark, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -sr)"
    echo "sound: private PulseAudio null sink at 44100 Hz; CPU over ${secs} s after 3 s of settling"
    echo
} | tee "$table"

# CPU and memory while playing, side by side.
hidden='[sys]\nSelection=1\nAutoPlay=On\nMusic=Off\n'
if part cpu; then
program_with "$hidden"
measure "verdanel: scene 1, hidden, no music" "$pid"
AUDIODRIVER=alsa play -q "$base" repeat 10000 >/dev/null 2>&1 &
started+=("$!")
measure "play (sox): scene 1's base file looped" "$!"
program_with "[sys]\nSelection=1\nAutoPlay=On\nMusic=On\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=$work/mp3\n"
measure "verdanel: scene 1 + $(basename "$mp3"), hidden" "$pid"
mpv --no-config --no-video --really-quiet --ao=alsa --loop-file=inf "$mp3" >/dev/null 2>&1 &
started+=("$!")
measure "mpv: $(basename "$mp3") alone, looped" "$!"
program_with "[sys]\nSelection=1\nAutoPlay=On\nMusic=On\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=$work/midi\n"
measure "verdanel: scene 1 + $(basename "$midi"), hidden" "$pid"
fi

# Idle: the window shown, nothing playing.
if part idle; then
program_with '[sys]\nSelection=1\nMusic=Off\n'
wait_until 30 has_main_window
sleep 3
c0=$(cpu_of "$pid") w0=$(switches_of "$pid")
sleep "$secs"
c1=$(cpu_of "$pid") w1=$(switches_of "$pid")
row "verdanel: idle, window shown" "$(awk -v a="$c0" -v b="$c1" -v s="$secs" 'BEGIN { printf "%6.2f CPU s/min", (b - a) * 60 / s }')   $(awk -v a="$w0" -v b="$w1" -v s="$secs" 'BEGIN { printf "%.1f", (b - a) / s }') wake-ups/s   $(streams_of "$pid") audio streams open"
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
fi

# Start-up to the window shown (the stored scene is chosen before it shows and
# its sound files read once it has, before the first Start can play), timed
# by window_probe: from just before the program is spawned to the MapNotify
# event of its main window (an event, not a poll: late only by the probe's own
# wake-up), and to the first frame drawn in it (a row across the window read
# every millisecond: late by up to the longest step between two reads, which
# is reported). The processor time the program had used by the map (all its
# threads) varies far less than the times on a shared, loaded machine.
# Beside it, in turns, the floor: a bare Qt window of the same size
# (bench/bare_window), timed the same way. BENCH_STARTUP_RUNS (default 10)
# of each. The settings are those the program wrote at its last close.
if part startup; then
runs=${BENCH_STARTUP_RUNS:-10}
mapped_ms=() drawn_ms=() draw_steps=() cpu_ms=() bare_mapped_ms=() bare_cpu_ms=()
program_with '[sys]\nSelection=1\nMusic=Off\n'
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
# probe_start PROGRAM [ARGS...]: sets $probe_pid, $pid, $mapped, $drawn, $step, $cpu
probe_start() {
    rm -f "$work/startup.txt"
    VERDANEL_MESSAGE_LOG=$messages "$build/bench/window_probe" 371 346 "$@" \
        >"$work/startup.txt" 2>>"$work/program.log" &
    started+=("$!")
    probe_pid=$!
    wait_until 30 test -s "$work/startup.txt" || fail "no start-up figure"
    read -r pid mapped drawn step cpu <"$work/startup.txt"
    started+=("$pid")
    [[ $mapped != - ]] || fail "the window of $1 did not show"
}
for _ in $(seq "$runs"); do
    probe_start "$prog/verdanel"
    [[ $drawn != - ]] || fail "the main window was not drawn"
    mapped_ms+=("$mapped") drawn_ms+=("$drawn") draw_steps+=("$step") cpu_ms+=("$cpu")
    click CloseButton
    wait_until 20 bash -c "! kill -0 $probe_pid" || fail "the program did not end"
    wait "$probe_pid" || fail "the program ended with an error"
    probe_start "$build/bench/bare_window" 371 346
    bare_mapped_ms+=("$mapped") bare_cpu_ms+=("$cpu")
    wait_until 20 bash -c "! kill -0 $probe_pid" || fail "the bare window did not end"
    wait "$probe_pid" || fail "the bare window ended with an error"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2 }'; }
spread() {
    printf '%s\n' "$@" | sort -n |
        awk '{ v[NR] = $1 } END { printf "median %.1f ms of %d (min %.1f, max %.1f)", (v[int((NR + 1) / 2)] + v[int(NR / 2) + 1]) / 2, NR, v[1], v[NR] }'
}
times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f x the bare window", a / b }'; }
row "start-up to window mapped" "$(spread "${mapped_ms[@]}")"
row "bare Qt window of the same size, mapped" "$(spread "${bare_mapped_ms[@]}")"
row "  mapped, against the bare window" "$(times "$(median "${mapped_ms[@]}")" "$(median "${bare_mapped_ms[@]}")")"
row "start-up to its first frame drawn" "$(spread "${drawn_ms[@]}"), read every $(printf '%s\n' "${draw_steps[@]}" | sort -n | tail -1) ms at most"
row "CPU used by start-up up to the map" "$(spread "${cpu_ms[@]}")"
row "CPU of the bare window up to its map" "$(spread "${bare_cpu_ms[@]}")"
row "  CPU to the map, against the bare window" "$(times "$(median "${cpu_ms[@]}")" "$(median "${bare_cpu_ms[@]}")")"
fi

# Start, scene switch and Stop as heard at the sink: from the click to the
# first sound, to the end of the first 93 ms stretch that sounds more like the
# new scene than the old (late by up to that stretch), to the new base's first
# sample found in the recording, and to silence. BENCH_LATENCY_RUNS of each
# (default 5); the median. The clicks come from click_mark, connected to the
# display once: it marks the recording's length as it hands the click to the
# display server, so no tool's start-up lies between click and mark, and
# reports the server's round trip after it. The first sound and the silence
# are found to the sample.
#
# Every time at the sink also holds the chain behind the program: the sink's
# mixing, its monitor and the recorder, which gets the sound in pieces of
# 10 ms as the sink mixes them (a mark is the length written so far). The
# floor of that chain comes from a client that only plays, timed the same
# way: pacat with a 10 ms buffer, given a tone through a pipe it waits on
# (Start) or stopped while it plays one (Stop). play (sox) is timed from its
# spawn and stopped the same way. The recorder writes every 10 ms or so; a
# mark taken while it lags (the time since it last wrote, counted over 20 ms)
# is early by about that lag, and the time measured from it long by as much.
if part latency; then
runs=${BENCH_LATENCY_RUNS:-5}
make_program_folder
printf '[sys]\nSelection=1\nMusic=Off\n' >"$prog/Sonvire.INI"
record_start
coproc clicker { "$build/bench/click_mark" "$rec" "$bytes_per_second"; }
started+=("$clicker_PID")
# clicked CONTROL / marked: a click and its mark, or a mark alone; sets $mark.
# Each mark goes to standard error with the recorder's lag at it.
clicked() {
    point_of "$1"
    echo "click $point" >&"${clicker[1]}"
    read -r mark age trip <&"${clicker[0]}"
    echo "click at $mark, recorder $age ms behind" >&2
    ages+=("$age") trips+=("$trip")
}
marked() {
    echo mark >&"${clicker[1]}"
    read -r mark age _ <&"${clicker[0]}"
    echo "mark at $mark, recorder $age ms behind" >&2
    ages+=("$age")
}
start_program
wait_until 30 has_main_window
# Each run's figures go to standard error.
heard() { echo "each: $*" >&2; printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.0f ms of %d (max %.0f)", v[int((NR + 1) / 2)], NR, v[NR] }'; }
# A sound found at the mark itself may read a fraction of a millisecond before it.
ms_after() { awk -v a="$1" -v m="$2" 'BEGIN { v = (a - m) * 1000; printf "%.0f", (v > -1 && v < 0) ? 0 : v }'; }
starts=() switches=() firsts=() stops=() trips=() ages=()
for i in $(seq "$runs"); do
    clicked Button1; record_until "$(plus "$mark" 2)"
    starts+=("$(ms_after "$(probe rise "$mark" -60)" "$mark")")
    # Heartbeat and stream by turns: the switch stops one and starts the other.
    if ((i % 2)); then button=Button9 bed=C000.001; else button=Button2 bed=A000.001; fi
    clicked "$button"; record_until "$(plus "$mark" 3)"
    switched=$("$probe" switch "$rec" "$mark")
    [[ $switched != none ]] && switches+=("$(ms_after "$switched" "$mark")")
    first=$("$probe" starts "$rec" "$mark" "$prog/DATA/$bed")
    [[ $first != none ]] && firsts+=("$(ms_after "$first" "$mark")")
    clicked Button1; record_until "$(plus "$mark" 2)"
    stops+=("$(ms_after "$(probe fall "$mark" -90)" "$mark")")
done
row "Start to sound at the sink" "$(heard "${starts[@]}")"
row "scene switch to the new base audible" "$( ((${#switches[@]})) && heard "${switches[@]}" || echo "not recognised")"
row "scene switch to the new base's first sample" "$( ((${#firsts[@]})) && heard "${firsts[@]}" || echo "not found")"
row "Stop to silence at the sink" "$(heard "${stops[@]}")"
row "click_mark: server round trip after the mark" "$(printf '%s\n' "${trips[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.2f ms of %d (max %.2f)", v[int((NR + 1) / 2)] / 1000, NR, v[NR] / 1000 }')"
click CloseButton
wait_exit

tone=$work/tone
sox -n -r 44100 -c 2 -b 16 -e signed "$tone.raw" synth 0.3 sine 440 vol 0.5
sox -n -r 44100 -c 2 -b 16 -e signed "$tone.wav" synth 30 sine 440 vol 0.5
mkfifo "$tone.fifo"
pacat --latency-msec=10 --raw <"$tone.fifo" >/dev/null 2>&1 &
started+=("$!")
exec {feed}>"$tone.fifo"
starts=() stops=()
for _ in $(seq "$runs"); do
    # The whole tone fits in the pipe: it is with pacat when cat returns.
    cat "$tone.raw" >&"$feed"; marked; record_until "$(plus "$mark" 0.5)"
    starts+=("$(ms_after "$(probe rise "$mark" -60)" "$mark")")
    pacat --latency-msec=10 "$tone.wav" >/dev/null 2>&1 &
    player=$!
    started+=("$player")
    record_until "$(later 0.5)"
    kill -TERM "$player"; marked; record_until "$(plus "$mark" 0.5)"
    stops+=("$(ms_after "$(probe fall "$mark" -90)" "$mark")")
done
exec {feed}>&-
row "pacat: a tone written to it to sound" "$(heard "${starts[@]}")"
row "pacat: stopped (TERM) to silence" "$(heard "${stops[@]}")"
starts=() stops=()
for _ in $(seq "$runs"); do
    marked
    AUDIODRIVER=alsa play -q "$tone.wav" >/dev/null 2>&1 &
    player=$!
    started+=("$player")
    record_until "$(plus "$mark" 1)"
    starts+=("$(ms_after "$(probe rise "$mark" -60)" "$mark")")
    kill -TERM "$player"; marked; record_until "$(plus "$mark" 1)"
    stops+=("$(ms_after "$(probe fall "$mark" -90)" "$mark")")
done
row "play (sox): spawned to sound" "$(heard "${starts[@]}")"
row "play (sox): stopped (TERM) to silence" "$(heard "${stops[@]}")"
row "marks taken with the recorder behind" "$(printf '%s\n' "${ages[@]}" | awk '$1 > 20 { n++ } $1 > m { m = $1 } END { printf "%d of %d more than 20 ms since it last wrote (longest %.0f ms)", n, NR, m }')"
record_stop
fi

# The music turned on and off 100 times while scene 1 plays: the base must
# never fall silent (the output writes over what is queued instead of
# throwing it away).
if part toggles; then
program_with "[sys]\nSelection=1\nMusic=Off\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=$work/mp3\n"
wait_until 30 has_main_window
rm -f "$rec"
record_start
click Button1
record_until "$(later 2)"
mark=$(now)
for _ in $(seq 100); do
    click CheckBox2
    sleep 0.2
done
record_until "$(later 1)"
row "music on/off 100 times over scene 1" "$("$probe" gaps "$rec" "$mark" 2) silent gaps of >= 2 ms"
click Button1 CloseButton
wait_exit
record_stop
fi

# Dropouts: a scene plays for $stress_secs while stress-ng keeps both cores
# busy; every run of 2 ms or more of digital silence in the recording is a
# dropout (the base loops never fall silent). `play` looping the same base
# under the same load tells the sound server's gaps from the program's.
# record_under_stress SECONDS: after 3 s of settling, a fresh recording of
# that long while stress-ng keeps every core busy.
record_under_stress() {
    local stress
    sleep 3
    stress-ng --cpu "$(nproc)" --timeout "${1}s" --quiet &
    started+=("$!")
    stress=$!
    rm -f "$rec"
    record_start
    sleep "$1"
    record_until "$1"
    kill -INT "$stress" 2>/dev/null || true
    wait "$stress" 2>/dev/null || true
}
# dropouts NAME PID: the process is stopped afterwards.
dropouts() {
    local name=$1 p=$2
    record_under_stress "$stress_secs"
    row "dropouts, ${stress_secs} s of $name under stress-ng" "$("$probe" gaps "$rec" 0 2) silent gaps of >= 2 ms (CPU $(awk -v c="$(cpu_of "$p")" 'BEGIN { printf "%.1f", c }') s in all)"
    record_stop
    kill -TERM "$p"
    wait "$p" 2>/dev/null || true
}
if part stress; then
program_with "$hidden"
dropouts "scene 1" "$pid"
AUDIODRIVER=alsa play -q "$base" repeat 10000 >/dev/null 2>&1 &
started+=("$!")
dropouts "play (sox), scene 1's base" "$!"
fi

# The music alone under load: a tone is the music over a scene made silent,
# the program runs at nice 10 with the accessibility bus up while stress-ng
# keeps every core busy at the default priority; each 100 ms block of the
# recording where the tone falls under half its usual amplitude is music
# lost. The tone is a FLAC file (decoded by libsndfile) and a held flute
# note in MIDI (synthesised by FluidSynth, the heavier decoder).
# music_dropouts NAME FOLDER HZ
music_dropouts() {
    local name=$1 folder=$2 hz=$3 f size missing total longest median
    make_program_folder
    for f in "$prog"/DATA/A000.*; do
        size=$(stat -c %s "$f")
        { head -c 44 "$f"; head -c $((size - 44)) /dev/zero; } >"$work/silent"
        cat "$work/silent" >"$f"
    done
    printf '[sys]\nSelection=1\nAutoPlay=On\nMusic=On\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=%s\n' \
        "$folder" >"$prog/Sonvire.INI"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 VERDANEL_MESSAGE_LOG=$messages nice -n 10 "$prog/verdanel" \
        >>"$work/program.log" 2>&1 &
    pid=$!
    started+=("$pid")
    record_under_stress "$music_secs"
    read -r missing total longest median < <("$probe" tone "$rec" 0.5 "$hz")
    row "music lost, ${music_secs} s of $name" "$missing of $total blocks of 100 ms (longest $longest ms; the tone at $median dBFS; nice 10, stress-ng)"
    record_stop
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
}
if part music; then
mkdir -p "$work/tone" "$work/note"
sox -n -r 44100 -c 2 -b 16 "$work/tone/tone.flac" synth "$((music_secs + 30))" sine 1000 vol 0.25
# One track: a flute (program 73) holds A5 (880 Hz) for 240 quarter notes
# (120 s at the default tempo), then the track ends.
printf 'MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\21\0\300\111\0\220\121\144\207\204\0\200\121\0\0\377\57\0' \
    >"$work/note/note.mid"
music_dropouts "a 1 kHz tone in FLAC" "$work/tone" 1000
music_dropouts "a flute's A5 in MIDI" "$work/note" 880
fi

# The mixer offline: four voices, one of them resampled.
if part mixer; then
"$build/bench/mixer_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"?mixFourVoices/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9.e+]+$/) last = $i; gsub(/"/, "", $1); printf "%-46s %.0fx real time\n", "mixer, " $1, last }' |
    tee -a "$table"
fi

mkdir -p "$(dirname "$out")"
cp "$table" "$out"
echo "written to $out"
