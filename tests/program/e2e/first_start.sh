#!/usr/bin/env bash
# A first start with no settings file, as a user meets it: the window, Start
# and Stop heard at the sink, the system volume following the slider and the
# scenes, every scene sounding different, and Close writing the settings and
# giving the user's volume and mute switch back.
# usage (inside scripts/test-env.sh desktop): first_start.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

make_program_folder
# The user's speakers: 40 % (26215 of the server's 65536 reads as exactly 40
# on the program's scale), muted.
pactl set-sink-volume null 26215
pactl set-sink-mute null 1
record_start
start_program

wait_for_window  # and not a word on the way
ok "window shown"
import -window "$(main_window)" "$work/window.png"
colours=$(identify -format %k "$work/window.png")
((colours > 8)) || fail "the window shows only $colours colours"
ok "window drawn ($colours colours)"

# Every scene starts at the user's level; the speakers are switched on.
volume_near 40 || fail "sink volume $(sink_volume) after start-up, not the 40 found"
[[ $(sink_muted) == no ]] || fail "sink muted after start-up"
ok "sink volume $(sink_volume), unmuted"

# Nothing plays before Start.
mark=$(now)
record_until "$(later 1)"
[[ $(probe level "$mark" "$(later 0)") == -200.0 ]] || fail "sound before Start"

allowed=$(scaled 3)
mark=$(now)
click Button1
record_until "$(later "$allowed")"
onset=$(probe onset "$mark" -60)
[[ $onset != none ]] || fail "Start gave no sound"
below "$onset" "$(plus "$mark" "$allowed")" || fail "sound only at $onset after Start at $mark"
ok "Start: sound $(awk -v a="$onset" -v m="$mark" 'BEGIN { printf "%.0f", (a - m) * 1000 }') ms after the click"

# The slider drives the system volume: to the top, to the bottom, then to 80.
click TrackBar1
keys End
wait_until 5 volume_near 100 || fail "slider at the top: sink volume $(sink_volume)"
keys Home
wait_until 5 volume_near 30 || fail "slider at the bottom: sink volume $(sink_volume)"
keys End $(printf 'Left %.0s' $(seq 20))
wait_until 5 volume_near 80 || fail "slider at 80: sink volume $(sink_volume)"
ok "sink volume follows the slider (100, 30, 80)"

# The default music plays beside the scene; its Enable box switches it off,
# so that what follows hears the scenes alone.
click CheckBox2

# Each scene, selected while playing, sounds unlike the one before it; the
# per-scene volume goes with it (80 stays with scene 1, the others have the
# user's 40 found at start-up).
# The order puts scenes of like spectra (waterfall and beach, rain and storm)
# apart: over a few seconds their spectra differ less than the beach's waves
# vary. Scene 1 heard twice shows how alike one scene is to itself. Each is
# heard for 3 s from when the switch has surely been made.
settle=$(scaled 1)
first=$(now)
record_until "$(later 3)"
before="$first $(now)"
control="$before"
for scene in 2 8 3 7 4 5 6 1; do
    mark=$(now)
    click "${scene_buttons[scene - 1]}"
    record_until "$(later "$(plus "$settle" 3)")"
    stretch="$(plus "$mark" "$settle") $(plus "$mark" "$(plus "$settle" 3)")"
    level=$(probe level $stretch)
    below -60 "$level" || fail "scene $scene is silent ($level dBFS)"
    expected=40
    ((scene == 1)) && expected=80
    volume_near $expected || fail "scene $scene: sink volume $(sink_volume), not $expected"
    d=$(probe distance $before $stretch)
    below 6 "$d" || fail "scene $scene sounds like the scene before it (spectral distance $d dB)"
    distances+="$d "
    before=$stretch
done
same=$(probe distance $control $before)
below "$same" 3 || fail "scene 1 sounds unlike itself (spectral distance $same dB)"
ok "each scene button changed what is heard (spectral distances in dB: $distances; scene 1 against itself: $same)"

mark=$(now)
click Button1
record_until "$(later "$(plus "$allowed" 1)")"
quiet=$(probe silence "$mark" -90)
[[ $quiet != none ]] || fail "Stop gave no silence"
below "$quiet" "$(plus "$mark" "$allowed")" || fail "silent only from $quiet after Stop at $mark"
ok "Stop: silence $(awk -v a="$quiet" -v m="$mark" 'BEGIN { printf "%.0f", (a - m) * 1000 }') ms after the click"

click CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
ini=$prog/Sonvire.INI
[[ -f $ini ]] || fail "Close wrote no settings file"
# Scene 1 keeps the slider's 80; the others the volume found at start-up.
found=$(awk -F= '$1 == "Vol2" { print $2 }' "$ini")
((found == 40 || found == 39)) || fail "the volume found at start-up was stored as $found"
expected_ini=$(printf '[sys]\nSelection=1\nVol1=80\n'; printf 'Vol%s='"$found"'\n' 2 3 4 5 6 7 8; echo Music=Off)
[[ $(cat "$ini") == "$expected_ini" ]] || fail "settings file: $(cat "$ini")"
ok "Close wrote $(tr '\n' ' ' <"$ini")"
given=$(pactl get-sink-volume null)
[[ $given == *"front-left: 26215 "*"front-right: 26215 "* ]] || fail "after Close: $given, not 26215 as found"
[[ $(sink_muted) == yes ]] || fail "sink not muted after Close, as it was found"
ok "sink volume and mute given back: $(sink_volume) %, muted"
