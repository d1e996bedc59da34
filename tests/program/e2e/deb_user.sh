#!/usr/bin/env bash
# An ordinary user with the package installed for every user (run by
# tests/program/deb_test.sh): `verdanel` from the PATH starts without a word, makes
# the user's private copy of the sound data (a 0700 folder of 0600 files),
# plays a scene that is heard at the sink, and Close writes the settings
# beside that copy. A program folder made read-only by hand works the same way.
# usage (inside scripts/test-env.sh desktop): deb_user.sh PROGRAM_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

private=${XDG_DATA_HOME:-$HOME/.local/share}/verdanel
[[ ! -e $private ]] || fail "$private is there before the first start"
record_start
VERDANEL_MESSAGE_LOG=$messages verdanel >>"$work/program.log" 2>&1 &
pid=$!
started+=("$pid")
wait_for_window  # and not a word: the default music is found in the system's folder
ok "started from the PATH as $(id -un)"

[[ $(stat -c '%a %U' "$private" "$private/DATA" | sort -u) == "700 $(id -un)" ]] ||
    fail "private folders: $(stat -c '%a %U %n' "$private" "$private/DATA")"
modes=$(find "$private/DATA" -type f -name '*.00?' -printf '%m\n' | sort | uniq -c | awk '{ print $1, $2 }')
[[ $modes == "21 600" ]] || fail "private data files (count, mode): $modes"
ok "private copy of the data: $private, 0700, 21 files 0600"

allowed=$(scaled 3)
mark=$(now)
click Button1
record_until "$(later "$allowed")"
onset=$(probe onset "$mark" -60)
[[ $onset != none ]] || fail "Start gave no sound"
ok "scene 1 heard $(awk -v a="$onset" -v m="$mark" 'BEGIN { printf "%.0f", (a - m) * 1000 }') ms after Start"

click Button4
click CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
grep -qx 'Selection=3' "$private/Sonvire.INI" || fail "settings: $(cat "$private/Sonvire.INI" 2>/dev/null)"
ok "Close wrote the settings in $private"

# A copy of the program folder that the user cannot write and that is not
# marked as shared (a program folder made read-only by hand): the program
# works on a private copy too, plays, and closes.
readonly_dir=$work/read-only
cp -r /usr/lib/verdanel "$readonly_dir"
rm "$readonly_dir/system-wide"
chmod -R a-w "$readonly_dir"
trap 'status=$?; chmod -R u+w "$readonly_dir"; (exit $status); cleanup' EXIT
XDG_DATA_HOME=$work/xdg VERDANEL_MESSAGE_LOG=$messages "$readonly_dir/verdanel" >>"$work/program.log" 2>&1 &
pid=$!
started+=("$pid")
wait_for_window
mark=$(now)
click Button1
record_until "$(later "$allowed")"
[[ $(probe onset "$mark" -60) != none ]] || fail "read-only folder: Start gave no sound"
click CloseButton
wait_exit
((exit_status == 0)) || fail "read-only folder: exit status $exit_status after Close"
[[ -f $work/xdg/verdanel/Sonvire.INI && -f $work/xdg/verdanel/DATA/A000.001 ]] ||
    fail "read-only folder: no private copy in $work/xdg/verdanel"
ok "a read-only program folder: played from a private copy, closed, settings written"
