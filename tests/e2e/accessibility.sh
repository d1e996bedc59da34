#!/usr/bin/env bash
# The window as a screen reader meets it, through the accessibility bus of
# the private desktop: every control named, the two Enable boxes told apart,
# the selected scene checked; then a digit key chooses a scene and Ctrl+Q
# closes the program as Close does.
# usage (inside scripts/test-env.sh desktop): accessibility.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

# The program's accessible objects: role<TAB>name<TAB>states<TAB>description.
tree() {
    "$(dirname "$0")/atspi_tree.py" Verdanel 30 >"$work/tree.txt" 2>"$work/atspi.log" ||
        fail "accessibility bus: $(cat "$work/atspi.log")"
}
# has ROLE NAME: an object of that role and name
has() { awk -F'\t' -v r="$1" -v n="$2" '$1 == r && $2 == n { found = 1 } END { exit !found }' "$work/tree.txt"; }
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

for control in "push button	Help" "push button	Hide" "push button	Close" "slider	Volume" \
    "check box	Enable background music" "check box	Enable auto-off timer" \
    "radio button	Auto-off after 15 min" "text	Location of Custom Music Files" \
    "push button	Choose the custom music folder" "push button	Start" \
    "radio button	Tranquil Stream" "radio button	Relaxed Heartbeat"; do
    has "${control%%	*}" "${control#*	}" || fail "no ${control%%	*} named \"${control#*	}\" in: $(cut -f1,2 "$work/tree.txt" | tr '\t\n' ': ')"
done
unnamed=$(awk -F'\t' '$1 ~ /^(push button|check box|radio button|slider|text)$/ && $2 == ""' "$work/tree.txt")
[[ -z $unnamed ]] || fail "controls without a name: $unnamed"
ok "every control named ($(awk -F'\t' '$1 ~ /button|box|slider|^text$/' "$work/tree.txt" | wc -l) controls)"

[[ $(selected_scene) == "Tranquil Stream" ]] || fail "selected scene on the bus: '$(selected_scene)'"
keys 3
wait_until 10 bash -c "'$(dirname "$0")/atspi_tree.py' Verdanel 5 | grep -qP '^radio button\tDeserted Beach\t[^\t]*\bchecked\b'" ||
    fail "key 3 did not select Deserted Beach"
tree
[[ $(selected_scene) == "Deserted Beach" ]] || fail "after key 3 the bus shows '$(selected_scene)' selected"
ok "the selected scene is checked on the bus, and key 3 moved it to Deserted Beach"

keys ctrl+q
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Ctrl+Q"
grep -qx 'Selection=3' "$prog/Sonvire.INI" || fail "Ctrl+Q wrote: $(cat "$prog/Sonvire.INI" 2>/dev/null)"
ok "Ctrl+Q closed through CloseProg (settings written)"
