# Sourced by the whole-program tests, which run inside scripts/test-env.sh
# (private Xvfb, tray host and PulseAudio with the null sink "null").
# usage in a test: source lib.sh BUILD_DIR AUDIO_PROBE
# The program is driven only as a person would (clicks, keys) and observed
# only from outside: the sink's monitor, pactl, files, windows, processes.
set -euo pipefail

build_dir=$(cd "$1" && pwd)
probe=$2
work=$(mktemp -d /tmp/verdanel-e2e.XXXXXX)
prog=$work/program
rec=$work/sink.raw
started=()  # every process this script started, stopped again on exit
pid=        # the program under test
bytes_per_second=176400
# Sanitizer builds run the program several times slower: every latency a check
# allows it is multiplied by this factor (4 there, see
# cmake/VerdanelTesting.cmake); the normal build checks them as written.
time_factor=${VERDANEL_TIME_FACTOR:-1}

# Whether a process this script started has not been reaped yet. The number
# of one that has ended goes to other processes in time, also to other tests'
# programs (and a signal to a thread's number reaches its whole process).
ours() { [[ $(awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null) == "$$" ]]; }

cleanup() {
    local status=$?
    for p in "${started[@]}"; do
        if ours "$p"; then kill -TERM "$p" 2>/dev/null || true; fi
    done
    for p in "${started[@]}"; do
        for _ in $(seq 50); do ours "$p" || break; sleep 0.1; done
        if ours "$p"; then kill -KILL "$p" 2>/dev/null || true; fi
    done
    # A test's own clean-up (a file system it mounted), once its processes are gone.
    [[ -z ${test_cleanup:-} ]] || $test_cleanup || true
    if ((status == 0)) && [[ -z ${KEEP_E2E:-} ]]; then
        rm -rf "$work"
    else
        echo "kept for inspection: $work" >&2
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$work/failure.png" 2>/dev/null || true
    [[ -f $work/program.log ]] && sed 's/^/program: /' "$work/program.log" >&2
    exit 1
}

ok() { echo "ok: $*"; }

# wait_until SECONDS COMMAND...: polls a check until it holds
wait_until() {
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# A program folder of its own: the program, its data, its music, its help
# and its translations.
make_program_folder() {
    rm -rf "$prog"
    mkdir -p "$prog/translations"
    cp "$build_dir/verdanel" "$build_dir"/Help*.htm "$prog/"
    cp -r "$build_dir/DATA" "$build_dir/Music" "$prog/"
    cp "$build_dir"/translations/*.qm "$prog/translations/"
}

start_program() {
    VERDANEL_MESSAGE_LOG=$messages "$prog/verdanel" >>"$work/program.log" 2>&1 &
    pid=$!
    started+=("$pid")
}

# The program as a person starts it: its messages come as boxes.
start_program_with_boxes() {
    "$prog/verdanel" >>"$work/program.log" 2>&1 &
    pid=$!
    started+=("$pid")
}

running() { kill -0 "$pid" 2>/dev/null; }

# Waits for the program to end by itself and sets $exit_status.
wait_exit() {
    wait_until "${1:-20}" bash -c "! kill -0 $pid" || fail "the program did not end"
    exit_status=0
    wait "$pid" || exit_status=$?
}

# The visible top-level windows of the program, as "id width height title".
windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        echo "$w $WIDTH $HEIGHT $(xdotool getwindowname "$w")"
    done
}

# The main window: the program's visible window of the form's size.
main_window() { windows | awk '$2 == 371 && $3 == 346 { print $1; exit }'; }
has_main_window() { [[ -n $(main_window) ]]; }

# A message box: a visible window of the program titled with its name, larger
# than the tray icon, that is not the main window.
message_window() {
    windows | awk '$4 == "Verdanel" && $2 > 64 && !($2 == 371 && $3 == 346) { print $1; exit }'
}
has_message() { [[ -n $(message_window) ]]; }

# The program's messages: with VERDANEL_MESSAGE_LOG it writes each one to a log
# and takes it as answered with OK, without a box ("player<TAB>title<TAB>text"
# or "system<TAB>icon<TAB>title<TAB>text", "\n" for its line feeds).
messages=$work/messages.log

# The text of every message logged so far, one a line.
message_texts() { [[ -f $messages ]] && awk -F'\t' '{ print $NF }' "$messages"; }

# Waits for the n-th message and sets $message to its text.
wait_message() {
    wait_until "${2:-20}" bash -c "(( \$(wc -l <'$messages' 2>/dev/null || echo 0) >= $1 ))" ||
        fail "no message number $1"
    message=$(message_texts | sed -n "$1p")
}

# Whether the program has said this message.
said() { message_texts | grep -qxF -- "$1"; }

# Start-up up to the main window; every message given must have been said
# (those about the stored scene's files come once the window has shown), and
# nothing else.
wait_for_window() {
    local m
    wait_until 30 has_main_window || { running || fail "the program ended at start-up"; fail "no window"; }
    for m in "$@"; do
        wait_until 10 said "$m" || fail "start-up did not say: $m"
    done
    while read -r m; do
        printf '%s\n' "$@" | grep -qxF -- "$m" || fail "unexpected message at start-up: $m"
    done < <(message_texts)
}

# The one message box of a run without the log: found as a person finds it,
# closed with Enter. Sets $message_box to its window.
close_message_box() {
    wait_until 20 has_message || fail "no message box appeared"
    message_box=$(message_window)
    import -window "$message_box" "$work/message.png"
    xdotool windowfocus --sync "$message_box" key --clearmodifiers Return
    wait_until 10 bash -c "! xdotool getwindowname $message_box" || fail "the message box did not close"
}

# Controls of the main page: the centre of each, in window coordinates
# (the page begins 24 pixels below the window's top, under the title strip).
declare -A control=(
    [CloseButton]="353 12" [MinButton]="336 12"
    [Button1]="185 108"
    [CheckBox2]="264 147"
    [TrackBar1]="293 120"
    [Button2]="98 220" [Button3]="98 252" [Button6]="98 284" [Button5]="98 316"
    [Button4]="274 220" [Button7]="274 252" [Button8]="274 284" [Button9]="274 316"
)
# The scene buttons in scene order.
scene_buttons=(Button2 Button3 Button4 Button5 Button6 Button7 Button8 Button9)

# The main window's place on the screen, looked up once for each run of the
# program (without a window manager nothing moves it).
origin_of=
window_origin() {
    [[ $origin_of == "$pid" ]] && return
    local w
    w=$(main_window)
    [[ -n $w ]] || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$w")"
    origin="$X $Y"
    origin_of=$pid
}

# point_of CONTROL: sets $point to the control's centre on the screen, "X Y".
point_of() {
    local x y ox oy
    window_origin
    read -r ox oy <<<"$origin"
    read -r x y <<<"${control[$1]}"
    point="$((ox + x)) $((oy + y))"
}

# click CONTROL...: clicks each in turn, in one go.
click() {
    local name args=()
    for name in "$@"; do
        point_of "$name"
        args+=(mousemove $point click 1)
    done
    xdotool "${args[@]}"
}

# Keys to the main window (the control under focus takes them).
keys() {
    xdotool windowfocus --sync "$(main_window)"
    xdotool key --clearmodifiers "$@"
}

# The sink's volume in percent (the left channel) and its mute switch.
sink_volume() { pactl get-sink-volume null | awk -F/ 'NR == 1 { gsub(/[ %]/, "", $2); print $2 }'; }
sink_muted() { pactl get-sink-mute null | awk '{ print $2 }'; }
# The controller's integer scaling makes most values read back one lower.
volume_near() { local v; v=$(sink_volume); ((v == $1 || v == $1 - 1)); }

# Recording of everything the sink plays, from now until the script ends.
record_start() {
    parec -d null.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
        >"$rec" 2>>"$work/parec.log" &
    recorder=$!
    started+=("$recorder")
    wait_until 10 test -s "$rec" || fail "the sink's monitor records nothing"
}

record_stop() { kill "$recorder" 2>/dev/null || true; }

# Seconds recorded so far: marks a moment in the recording.
now() { awk -v b="$(stat -c %s "$rec")" -v r=$bytes_per_second 'BEGIN { printf "%.3f", b / r }'; }

# Waits until the recording reaches the given second (a fresh size on every poll).
recorded_past() { awk -v b="$(stat -c %s "$rec")" -v r=$bytes_per_second -v t="$1" 'BEGIN { exit !(b / r >= t) }'; }
record_until() { wait_until 60 recorded_past "$1" || fail "the recording stalled"; }

probe() { "$probe" "$1" "$rec" "${@:2}"; }
# scaled SECONDS: a latency allowed the program, widened in sanitizer builds
scaled() { awk -v s="$1" -v f="$time_factor" 'BEGIN { print s * f }'; }
# plus MARK SECONDS: the mark that many seconds after MARK
plus() { awk -v m="$1" -v s="$2" 'BEGIN { printf "%.3f", m + s }'; }
# later SECONDS: the mark that many seconds after now
later() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.3f", a + b }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
