#!/usr/bin/env bash
# The window as a screen reader meets it, through the accessibility bus of
# the private desktop: a frame, every control named and with an action, the
# two Enable boxes told apart, the selected scene checked; then a digit key
# chooses a scene, the screen reader's own actions run the controls as
# clicks do, and Ctrl+Q closes the program as Close does.
# usage (inside scripts/test-env.sh desktop): accessibility.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

# The program's accessible objects: role<TAB>name<TAB>states<TAB>description.
tree() {
    "$(dirname "$0")/atspi_tree.py" Verdanel 30 >"$work/tree.txt" 2>"$work/atspi.log" ||
        fail "accessibility bus: $(cat "$work/atspi.log")"
}
# has ROLE NAME [STATE]: an object of that role and name (in that state)
has() {
    awk -F'\t' -v r="$1" -v n="$2" -v s="${3:-}" '
        $1 == r && $2 == n && (s == "" || $3 ~ ("(^|,)" s "(,|$)")) { found = 1 }
        END { exit !found }' "$work/tree.txt"
}
# shows ROLE NAME [STATE]: the bus shows it now
shows() { tree && has "$@"; }
# act ROLE NAME ACTION: a screen reader's action on a control
act() { "$(dirname "$0")/atspi_tree.py" Verdanel 5 --do "$@" 2>>"$work/atspi.log" || fail "the action $3 on $1 \"$2\": $(tail -1 "$work/atspi.log")"; }
# The title the media controls give the desktop.
media_title() {
    gdbus call --session --dest org.mpris.MediaPlayer2.verdanel --object-path /org/mpris/MediaPlayer2 \
        --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player Metadata |
        grep -oP "'xesam:title': <'\K[^']*"
}
media_says() { [[ $(media_title) == "$1" ]]; }
# The scene buttons are one of eight: radio buttons on the bus.
scenes="Tranquil Stream|Magestic Waterfall|Deserted Beach|Winter Rain|Tropical Jungle|Thunder Storm|Summer Night|Relaxed Heartbeat"
# The selected scene: every scene button that is checked.
selected_scene() {
    awk -F'\t' -v s="^($scenes)\$" '$1 == "radio button" && $2 ~ s && $3 ~ /(^|,)checked(,|$)/ { print $2 }' "$work/tree.txt"
}

make_program_folder
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
wait_for_window
tree

has frame Verdanel || fail "the window is no frame: $(head -2 "$work/tree.txt" | cut -f1,2 | tr '\t\n' ': ')"
for control in "push button	Help" "push button	Hide" "push button	Close" "slider	Volume" "label	Volume" \
    "check box	Enable background music" "check box	Enable auto-off timer" \
    "radio button	Auto-off after 15 min" "text	Location of Custom Music Files" \
    "push button	Choose the custom music folder" "push button	Start" \
    "radio button	Tranquil Stream" "radio button	Relaxed Heartbeat"; do
    has "${control%%	*}" "${control#*	}" || fail "no ${control%%	*} named \"${control#*	}\" in: $(cut -f1,2 "$work/tree.txt" | tr '\t\n' ': ')"
done
unnamed=$(awk -F'\t' '$1 ~ /^(push button|check box|radio button|slider|text)$/ && $2 == ""' "$work/tree.txt")
[[ -z $unnamed ]] || fail "controls without a name: $unnamed"
has label "-       Volume       +" && fail "the volume label reads its ends"
silent=$(awk -F'\t' '$1 ~ /^(push button|check box|radio button)$/ && $3 ~ /(^|,)enabled(,|$)/ && $5 == ""' "$work/tree.txt")
[[ -z $silent ]] || fail "enabled controls without an action: $silent"
ok "a frame, every control named ($(awk -F'\t' '$1 ~ /button|box|slider|^text$/' "$work/tree.txt" | wc -l) controls), every enabled one with an action"

[[ $(selected_scene) == "Tranquil Stream" ]] || fail "selected scene on the bus: '$(selected_scene)'"
keys 3
wait_until 10 bash -c "'$(dirname "$0")/atspi_tree.py' Verdanel 5 | grep -qP '^radio button\tDeserted Beach\t[^\t]*\bchecked\b'" ||
    fail "key 3 did not select Deserted Beach"
tree
[[ $(selected_scene) == "Deserted Beach" ]] || fail "after key 3 the bus shows '$(selected_scene)' selected"
ok "the selected scene is checked on the bus, and key 3 moved it to Deserted Beach"

# The screen reader's actions go through the handlers of a click: a scene
# button's toggle while another scene plays selects it (the title, the
# media controls), the auto-off switch's enables the timer choices, and a
# timer choice's chooses it.
keys 6
wait_until 10 shows "radio button" "Thunder Storm" checked || fail "key 6 did not select Thunder Storm"
act "push button" Start Press
wait_until 10 shows "push button" Stop || fail "the press action on Start did not start"
act "radio button" "Summer Night" Toggle
wait_until 10 shows label "Summer Night" || fail "the toggle on Summer Night left the title: $(selected_scene | tr '\n' ' ')"
[[ $(selected_scene) == "Summer Night" ]] || fail "after the toggle on Summer Night the bus shows '$(selected_scene)' selected"
wait_until 10 media_says "Summer Night" ||
    fail "the media controls say '$(media_title)' after the toggle on Summer Night"
has "push button" Stop || fail "the toggle on Summer Night stopped the playing"
act "check box" "Enable auto-off timer" Toggle
wait_until 10 shows "radio button" "Auto-off after 30 min" enabled || fail "the toggle on the auto-off switch left the timer choices disabled"
act "radio button" "Auto-off after 30 min" Toggle
wait_until 10 shows "radio button" "Auto-off after 30 min" checked || fail "the timer choice's action did not choose it"
ok "the screen reader's actions: Summer Night selected (title, media controls), the auto-off switch and its 30 min choice as by clicks"

keys ctrl+q
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Ctrl+Q"
grep -qx 'Selection=7' "$prog/Sonvire.INI" || fail "Ctrl+Q wrote: $(cat "$prog/Sonvire.INI" 2>/dev/null)"
ok "Ctrl+Q closed through CloseProg (settings written)"
