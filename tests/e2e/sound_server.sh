#!/usr/bin/env bash
# The sound server killed while a scene plays: the program runs on (its
# window answers, nothing hangs), and once a server is back the scene is
# heard again by itself, with no click; Stop and Close still work.
# usage (inside scripts/test-env.sh desktop): sound_server.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

socket=$XDG_RUNTIME_DIR/pulse/native
# The server of this test's own environment, found by its private socket.
server_pid() { pgrep -f "module-native-protocol-unix socket=$socket" | head -1; }

make_program_folder
printf '[sys]\nSelection=1\nMusic=Off\n' >"$prog/Sonvire.INI"
record_start
start_program
wait_for_window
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
mark=$(now)
click Button1  # Stop
record_until "$(later 2)"
[[ $(probe silence "$mark" -90) != none ]] || fail "Stop did not silence the scene"
running || fail "the program ended at Stop"
click Button1 CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
ok "closed cleanly"
