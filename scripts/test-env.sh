#!/usr/bin/env bash
# test-env.sh <pulse|x11|desktop> <command> [args...]
# Runs a command inside its own private PulseAudio server (null sink "null",
# ALSA's "default" routed to it) and, for x11/desktop, its own Xvfb display
# and session bus (desktop adds a tray host), so that nothing of the user's
# desktop takes part. Everything started here is stopped on exit, also when
# the command fails.
set -uo pipefail
mode=$1; shift
rt=$(mktemp -d /tmp/verdanel-env.XXXXXX)
chmod 700 "$rt"
pids=()
# Whether a server started here has not been reaped yet: a test may end one
# (the sound server), and its number then goes to other processes in time.
ours() { [[ $(awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null) == "$$" ]]; }
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        ours "${pids[i]}" && kill "${pids[i]}" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do ours "$pid" || break; sleep 0.1; done
        ours "$pid" && kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$rt"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_for() { # wait_for <seconds> <command...>: polls a readiness check
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "test-env: timed out waiting for: $*" >&2; return 1; }
        sleep 0.05
    done
}

# The program's own English texts, whatever the user's language.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
export XDG_RUNTIME_DIR=$rt
export HOME=$rt/home
mkdir -p "$HOME"
export PULSE_SERVER=unix:$rt/pulse/native
printf 'autospawn = no\n' >"$rt/client.conf"
export PULSE_CLIENTCONFIG=$rt/client.conf
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
    --load="module-null-sink sink_name=null rate=44100" \
    --load="module-native-protocol-unix socket=$rt/pulse/native" \
    --log-target=file:"$rt/pulse.log" &
pids+=($!)
wait_for 20 pactl info || { cat "$rt/pulse.log" >&2; exit 1; }
pactl set-default-sink null

if [[ "$mode" == x11 || "$mode" == desktop ]]; then
    # -noreset: by default the server resets when its last client leaves, and
    # a client connecting during that reset (right after the xdpyinfo check)
    # is refused.
    Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp -noreset \
        9>"$rt/display" 2>"$rt/xvfb.log" &
    pids+=($!)
    wait_for 20 test -s "$rt/display" || { cat "$rt/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$rt/display")
    wait_for 20 xdpyinfo
    export QT_QPA_PLATFORM=xcb
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$rt/bus" \
        2>"$rt/dbus.log" &
    pids+=($!)
    wait_for 20 test -S "$rt/bus" || { cat "$rt/dbus.log" >&2; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$rt/bus
    if [[ "$mode" == desktop ]]; then
        trayer --edge bottom --align right --widthtype pixel --width 200 --height 24 \
            --SetDockType true --expand false >"$rt/trayer.log" 2>&1 &
        pids+=($!)
        wait_for 20 xdotool search --classname trayer || { cat "$rt/trayer.log" >&2; exit 1; }
    fi
fi
"$@"
