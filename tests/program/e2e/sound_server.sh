#!/usr/bin/env bash
# The sound server stopped while the program starts: the window comes at
# once, and sound and slider work once the server goes on. The server killed
# while a scene plays: the program runs on (its window answers, nothing
# hangs), and once a server is back the scene is heard again by itself, with
# no click, and the slider sets the new server's sink, also after the
# default sink changes; Stop and Close still work.
# usage (inside scripts/test-env.sh desktop): sound_server.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

socket=$XDG_RUNTIME_DIR/pulse/native
# The server of this test's own environment, found by its private socket.
server_pid() { pgrep -f "module-native-protocol-unix socket=$socket" | head -1; }
volume_of() { pactl get-sink-volume "$1" | awk -F/ 'NR == 1 { gsub(/[ %]/, "", $2); print $2 }'; }
# The controller's integer scaling makes most values read back one lower.
volume_of_near() { local v; v=$(volume_of "$1"); ((v == $2 || v == $2 - 1)); }

make_program_folder
printf '[sys]\nSelection=1\nMusic=Off\nVol1=70\n' >"$prog/Sonvire.INI"
server=$(server_pid)
[[ -n $server ]] || fail "the sound server is not found"
kill -STOP "$server"
start_program
shown=$SECONDS
wait_until "$(scaled 10)" has_main_window || { kill -CONT "$server"; fail "no window within $(scaled 10) s while the sound server was stopped"; }
shown=$((SECONDS - shown))
kill -CONT "$server"
wait_for_window
ok "the sound server stopped at start-up: the window came within ${shown} s"
wait_until 10 volume_of_near null 70 || fail "sink volume $(sink_volume) once the server went on, not the scene's 70"
record_start
mark=$(now)
click Button1
record_until "$(later 3)"
[[ $(probe onset "$mark" -60) != none ]] || fail "no sound before the server was killed"

server=$(server_pid)
[[ -n $server ]] || fail "the sound server is not found"
kill -KILL "$server"
wait_until 10 bash -c "! kill -0 $server" || fail "the sound server did not die"
sleep 3
running || fail "the program ended with the sound server"
ok "the server killed while scene 1 played: the program runs on"

pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
    --load="module-null-sink sink_name=null rate=44100" \
    --load="module-native-protocol-unix socket=$socket" \
    --log-target=file:"$work/pulse.log" &
started+=("$!")
wait_until 20 pactl info || fail "the sound server did not come back"
pactl set-default-sink null
rm -f "$rec"
record_start
mark=$(now)
record_until "$(later "$(scaled 4)")"
onset=$(probe onset "$mark" -60)
[[ $onset != none ]] || fail "the scene was not heard again after the server came back"
ok "the server back: the scene is heard again by itself ($(awk -v a="$onset" -v m="$mark" 'BEGIN { printf "%.0f", (a - m) * 1000 }') ms after recording began)"
click TrackBar1
keys Home
wait_until 5 volume_of_near null 30 || fail "slider at the bottom after the restart: sink volume $(sink_volume)"
ok "the slider sets the new server's sink"
pactl load-module module-null-sink sink_name=second rate=44100 >/dev/null
pactl set-sink-volume second 50%
second=$(pactl list short sinks | awk '$2 == "second" { print $1 }')
pactl set-default-sink second
# The program's stream moved there: the output knows the default changed.
wait_until 5 bash -c "pactl list short sink-inputs | awk '{ print \$2 }' | grep -qx $second" ||
    fail "the program's stream did not move to the new default sink"
keys End
wait_until 5 volume_of_near second 100 || fail "slider at the top after the default sink changed: sink volume $(volume_of second)"
keys $(printf 'Left %.0s' $(seq 20))
wait_until 5 volume_of_near second 80 || fail "slider at 80 after the default sink changed: sink volume $(volume_of second)"
volume_of_near null 30 || fail "the old sink followed the slider too: $(volume_of null)"
pactl set-default-sink null
ok "the slider sets the new default sink"
mark=$(now)
click Button1  # Stop
record_until "$(later 2)"
[[ $(probe silence "$mark" -90) != none ]] || fail "Stop did not silence the scene"
running || fail "the program ended at Stop"
click Button1 CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
ok "closed cleanly"
