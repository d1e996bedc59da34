#!/usr/bin/env bash
# Auto-play at start, as a user meets it: no window, the scene heard; the
# tray menu's Stop silences it and Show brings the window back on the main
# page; a second copy says so, brings the first forward and plays nothing,
# also when it starts while the first still shows a start-up message.
# Hidden in the tray, a message answered does not end the program. Without
# a runtime folder (su, sudo, ssh) and with the shared fallback taken by
# another user, the guard still lets the first copy run and stops a second.
# usage (inside scripts/test-env.sh desktop): tray.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

# The program's icon: its small window, embedded in the tray host's panel.
tray_icon() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        if ((WIDTH <= 32 && HEIGHT <= 32)); then
            echo "$w"
            return
        fi
    done
    return 1
}

# menu ITEM: opens the icon's menu with a right click and picks the item by
# its place (Show, Start, Stop, Music On, Music Off, Close). An icon just
# shown may still be being embedded by the tray host, which can swallow a
# click: the click is tried again, up to five times.
menu() {
    local icon downs before tries
    for tries in 1 2 3 4 5; do
        icon=$(tray_icon) || fail "no tray icon"
        eval "$(xdotool getwindowgeometry --shell "$icon")"
        before=$(xdotool search --onlyvisible --pid "$pid" | wc -l)
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
        wait_until 2 bash -c "(( \$(xdotool search --onlyvisible --pid $pid | wc -l) > $before ))" && break
        ((tries < 5)) || fail "the tray menu did not open"
    done
    case $1 in Show) downs=1 ;; Start) downs=2 ;; Stop) downs=3 ;; MusicOn) downs=4 ;; *) fail "no item $1" ;; esac
    xdotool key $(printf 'Down %.0s' $(seq $downs)) Return
}

make_program_folder
printf '[sys]\nSelection=1\nAutoPlay=On\nMusic=Off\n' >"$prog/Sonvire.INI"
record_start
mark=$(now)
start_program
wait_until 30 tray_icon || fail "no tray icon after start-up"
record_until "$(later 3)"
[[ $(probe onset "$mark" -60) != none ]] || fail "auto-play: no sound"
has_main_window && fail "auto-play: the window is shown"
ok "auto-play: the scene plays, no window, the icon in the tray"

mark=$(now)
menu Stop
record_until "$(later 3)"
quiet=$(probe silence "$mark" -90)
[[ $quiet != none ]] && below "$quiet" "$(awk -v m="$mark" 'BEGIN { print m + 3 }')" ||
    fail "the tray menu's Stop did not silence it"
ok "the tray menu's Stop: silence"

menu Show
wait_until 10 has_main_window || fail "the tray menu's Show brought no window"
mark=$(now)
click Button1  # the Start button of the main page
record_until "$(later 3)"
[[ $(probe onset "$mark" -60) != none ]] || fail "after Show, Start gave no sound: not the main page"
ok "the tray menu's Show: the window on the main page, its Start plays"

click MinButton
wait_until 10 bash -c '! [[ -n $(xdotool search --onlyvisible --pid '"$pid"' | xargs -r -n1 xdotool getwindowgeometry | grep -x "  Geometry: 371x346") ]]' ||
    fail "Hide left the window shown"
first=$pid
first_messages=$messages
messages=$work/second.log
start_program
second=$pid
# Watched for a stream of its own for as long as it runs.
while running; do
    [[ $(pactl list sink-inputs | grep -c "application.process.id = \"$second\"") == 0 ]] ||
        fail "the second copy opened a stream"
done
wait_exit
((exit_status == 0)) || fail "the second copy ended with $exit_status"
said=$(message_texts)
[[ $said == *"Program already running !"* ]] || fail "the second copy said: $said"
pid=$first messages=$first_messages
running || fail "the first copy ended"
wait_until 10 has_main_window || fail "the second copy did not bring the first forward"
ok "a second copy: \"$said\", it ended without a stream; the first runs on, brought forward"
click Button1 CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"

# Hidden in the tray with no music at all: the tray's Music On says so in a
# box, and answering it must not end the program (no window is left open).
make_program_folder
rm -rf "$prog/Music"
printf '[sys]\nSelection=1\nAutoPlay=On\nMusic=Off\n' >"$prog/Sonvire.INI"
start_program_with_boxes
close_message_box  # start-up: no music files
wait_until 30 tray_icon || fail "no tray icon after start-up"
has_main_window && fail "music off, auto-play: the window is shown"
menu MusicOn
close_message_box
running || { wait_exit 0; fail "answering the tray's message ended the program (exit status $exit_status)"; }
menu Show
wait_until 10 has_main_window || fail "after the message, Show brought no window"
click CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
grep -q '^Vol1=' "$prog/Sonvire.INI" || fail "the Close after the message wrote no settings"
ok "hidden in the tray, the answered message leaves the program running; Close writes the settings"

# One copy started from the desktop (XDG_RUNTIME_DIR set), one from a shell
# without it (su, ssh), the shared temporary folder's fallback for it taken by
# another user (by a file where no other user can be made): they meet all the
# same, in the program folder they would both write.
make_program_folder
printf '[sys]\nSelection=1\nMusic=Off\n' >"$prog/Sonvire.INI"
export TMPDIR=$work/tmp
unset XDG_CACHE_HOME
mkdir -p "$TMPDIR"
taken=$TMPDIR/runtime-$(id -un)
if ((EUID == 0)) && id nobody >/dev/null 2>&1; then
    mkdir -m 0700 "$taken" && chown nobody "$taken"
else
    : >"$taken"
fi
rm -f "$messages"
start_program
wait_for_window
first=$pid
runtime_dir=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
start_program
wait_exit
export XDG_RUNTIME_DIR=$runtime_dir
((exit_status == 0)) || fail "one copy without XDG_RUNTIME_DIR: it ended with $exit_status"
[[ $(message_texts) == "Program already running !" ]] ||
    fail "one copy without XDG_RUNTIME_DIR: the copies said: $(message_texts)"
[[ -f $prog/Verdanel.OneInstance.Default ]] || fail "the guard's lock is not in the program folder"
pid=$first
running || fail "one copy without XDG_RUNTIME_DIR: the first copy ended"
click CloseButton
wait_exit
((exit_status == 0)) || fail "one copy without XDG_RUNTIME_DIR: exit status $exit_status after Close"
ok "a copy from the desktop and one from a shell without XDG_RUNTIME_DIR meet in the program folder: \"$(message_texts)\""

# A second copy started while the first still shows a start-up message (no
# music files; auto-play then takes the window into the tray): its request
# is kept, and the first comes forward once the message is answered.
make_program_folder
rm -rf "$prog/Music"
printf '[sys]\nSelection=1\nAutoPlay=On\nMusic=Off\n' >"$prog/Sonvire.INI"
start_program_with_boxes
wait_until 20 has_message || fail "no start-up message"
first=$pid
rm -f "$messages"
start_program
wait_exit
((exit_status == 0)) || fail "during the start-up message: the second copy ended with $exit_status"
[[ $(message_texts) == "Program already running !" ]] || fail "during the start-up message: the second copy said: $(message_texts)"
pid=$first
running || fail "during the start-up message: the first copy ended"
has_main_window && fail "the window came forward before the start-up message was answered"
close_message_box
wait_until 10 has_main_window || fail "the second copy's request during the start-up message was lost"
click CloseButton
wait_exit
((exit_status == 0)) || fail "exit status $exit_status after Close"
ok "a second copy during a start-up message: the first comes forward once the message is answered"
