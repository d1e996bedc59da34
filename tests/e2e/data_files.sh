#!/usr/bin/env bash
# Sound data files that are missing or write-protected, as a user meets them.
# usage (inside scripts/test-env.sh desktop): data_files.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

# Two missing data files: one message, a clean end, nothing written. Seen
# once as a person sees it (a box to close) and once for the text.
make_program_folder
rm "$prog/DATA/B000.002" "$prog/DATA/E000.004"
before=$(cd "$prog" && find . -type f -exec md5sum {} + | sort)
start_program_with_boxes
close_message_box
wait_exit
((exit_status == 0)) || fail "missing data: exit status $exit_status after its message"
has_main_window && fail "missing data: the window was shown"
start_program
wait_exit
((exit_status == 0)) || fail "missing data: exit status $exit_status"
[[ $(message_texts) == '\n  Error Sound Data Not Found ! \n' ]] ||
    fail "missing data: the messages were $(message_texts)"
[[ ! -e $prog/Sonvire.INI ]] || fail "missing data: a settings file was written"
after=$(cd "$prog" && find . -type f -exec md5sum {} + | sort)
[[ $before == "$after" ]] || fail "missing data: the program folder changed"
ok "two files missing: a box saying \"$(message_texts)\" once, exit status 0, nothing written"

# The start-up scene's base file write-protected: "Cannot open file ...", and
# the program runs on: another scene plays, and selecting the protected one
# again says the same.
make_program_folder
rm -f "$messages"
chmod a-w "$prog/DATA/A000.001"
protected=$(md5sum <"$prog/DATA/A000.001")
record_start
start_program
wait_for_window "Cannot open file $prog/DATA/A000.001"
ok "read-only data file: \"$(message_texts)\", window shown"
click Button3
mark=$(now)
click Button1
record_until "$(later 3)"
[[ $(probe onset "$mark" -60) != none ]] || fail "read-only data: scene 2 does not play"
ok "another scene plays"
click Button2
wait_message 2
[[ $message == "Cannot open file $prog/DATA/A000.001" ]] || fail "read-only data: selecting scene 1 said $message"
running || fail "read-only data: the program ended"
[[ $(md5sum <"$prog/DATA/A000.001") == "$protected" ]] || fail "read-only data: the file changed"
ok "selecting its scene again: \"$message\", the file unchanged"
click CloseButton
wait_exit
((exit_status == 0)) || fail "read-only data: exit status $exit_status after Close"
ok "closed"
