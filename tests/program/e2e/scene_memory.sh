#!/usr/bin/env bash
# Scenes switched before any Start: what each scene loaded is let go of at
# the next, so the program's memory stays near where it began.
# usage (inside scripts/test-env.sh desktop): scene_memory.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

rss_mib() { awk '/^VmRSS/ { printf "%d", $2 / 1024 }' "/proc/$pid/status"; }
# select BUTTON VOLUME: the scene of that button, known selected by its own
# system volume.
select_scene() {
    click "$1"
    wait_until 20 volume_near "$2" || fail "$1 did not select its scene (sink volume $(sink_volume))"
}

make_program_folder
printf '[sys]\nSelection=1\nMusic=Off\nVol1=50\nVol2=70\n' >"$prog/Sonvire.INI"
start_program
wait_for_window
select_scene Button3 70
select_scene Button2 50
before=$(rss_mib)
for _ in $(seq 30); do
    select_scene Button3 70
    select_scene Button2 50
done
after=$(rss_mib)
((after - before < 60)) || fail "memory grew from $before MiB to $after MiB over 60 scene switches"
ok "memory $before MiB before 60 scene switches, $after MiB after"
click CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
