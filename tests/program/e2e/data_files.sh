#!/usr/bin/env bash
# Sound data files that are missing or write-protected, as a user meets them.
# usage (inside scripts/test-env.sh desktop): data_files.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

# Two missing data files: one message, a clean end, nothing written. Seen
# once as a person sees it (a box to close) and once for the text.
make_program_folder
rm "$prog/DATA/B000.002" "$prog/DATA/E000.004"
# Everything but the single-copy guard's lock files.
folder_sums() { (cd "$prog" && find . -type f ! -name 'Verdanel.OneInstance.*' -exec md5sum {} + | sort); }
before=$(folder_sums)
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
after=$(folder_sums)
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

# A damaged install in the user's own program folder: a data file and the
# settings file that cannot be written (immutable for root, whom permissions
# do not stop; write-protected for a user). The folder stays the program's:
# its settings are read, the protected file's scene says "Cannot open file
# ...", a Close says "Unable to write to ..." and stays open, and no private
# copy is made.
# (Where the file system has no immutable files, root gets write-protected ones.)
protect() {
    ((EUID == 0)) && chattr +i "$@" 2>/dev/null || chmod a-w "$@"
}
unprotect() {
    ((EUID == 0)) && chattr -i "$@" 2>/dev/null
    chmod u+w "$@"
}
make_program_folder
rm -f "$messages"
printf '[sys]\nSelection=2\nMusic=Off\n' >"$prog/Sonvire.INI"
protected_files=("$prog/DATA/A000.001" "$prog/Sonvire.INI")
protect "${protected_files[@]}"
unprotect_all() { unprotect "${protected_files[@]}"; }
test_cleanup=unprotect_all
export XDG_DATA_HOME=$work/xdg
start_program
wait_for_window  # scene 2, as the folder's settings say: nothing to report
click Button2
wait_message 1
[[ $message == "Cannot open file $prog/DATA/A000.001" ]] || fail "unwritable data file: scene 1 said $message"
ok "unwritable data file, the folder's own settings in use: scene 1 says \"$message\""
click CloseButton
wait_message 2
[[ $message == "Unable to write to $prog/Sonvire.INI" ]] || fail "unwritable settings: Close said $message"
running || fail "unwritable settings: the program ended at Close"
[[ ! -e $XDG_DATA_HOME/verdanel ]] || fail "a private copy was made in $XDG_DATA_HOME/verdanel"
ok "unwritable settings: Close says \"$message\" and the program stays open; no private copy"
unprotect "$prog/Sonvire.INI"
click CloseButton
wait_exit
((exit_status == 0)) || fail "damaged install: exit status $exit_status after Close"
grep -qx 'Selection=1' "$prog/Sonvire.INI" || fail "damaged install: Close wrote $(cat "$prog/Sonvire.INI")"
ok "writable again, Close writes the folder's settings file"
unprotect_all
test_cleanup=

# Data files replaced while the program runs by what is not a sound file: a
# pipe (whose open would wait for a writer for good), a link to /dev/zero
# (which reads without end) and a 1 GB sparse file (read whole, then found
# no wave): "Cannot open file ..." for the first two, the reader's message
# for the third, and its memory given back.
make_program_folder
rm -f "$messages"
unset XDG_DATA_HOME
start_program
wait_for_window
rm "$prog/DATA/H000.001" "$prog/DATA/B000.001" "$prog/DATA/F000.001"
mkfifo "$prog/DATA/H000.001"
ln -s /dev/zero "$prog/DATA/B000.001"
truncate -s 1G "$prog/DATA/F000.001"
click Button3
wait_message 1 10
[[ $message == "Cannot open file $prog/DATA/H000.001" ]] || fail "a pipe: scene 2 said $message"
click Button4
wait_message 2 10
[[ $message == "Cannot open file $prog/DATA/B000.001" ]] || fail "a link to /dev/zero: scene 3 said $message"
click Button5
wait_message 3 60
[[ $message == Wave* || $message == "Not a valid Wave File" ]] || fail "a sparse file: scene 4 said $message"
rss_mb() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status"; }
(($(rss_mb) < 400)) || fail "a sparse file: $(rss_mb) MB still resident after its message"
ok "a pipe and a link to /dev/zero: \"Cannot open file ...\"; a 1 GB sparse file: \"$message\", $(rss_mb) MB resident"
click Button2
mark=$(now)
click Button1
record_until "$(later 3)"
[[ $(probe onset "$mark" -60) != none ]] || fail "after the bad files: scene 1 does not play"
click CloseButton
wait_exit
((exit_status == 0)) || fail "after the bad files: exit status $exit_status after Close"
ok "scene 1 plays after them; closed"

# Links out of the program folder: a settings file that links to another
# user's file (nobody's, where root runs this) and a data file that links to
# a copy outside. Both are read, neither is written through: the scene says
# "Cannot open file ...", Close says "Unable to write to ..." and stays
# open, and the files linked to are unchanged.
make_program_folder
rm -f "$messages"
mkdir -p "$work/outside"
printf '[sys]\nSelection=2\nMusic=Off\n' >"$work/outside/theirs.ini"
((EUID == 0)) && chown nobody "$work/outside/theirs.ini"
mv "$prog/DATA/A000.001" "$work/outside/A000.001"
ln -s "$work/outside/theirs.ini" "$prog/Sonvire.INI"
ln -s "$work/outside/A000.001" "$prog/DATA/A000.001"
outside_sums=$(cd "$work/outside" && md5sum theirs.ini A000.001 && stat -c '%U %n' theirs.ini)
start_program
wait_for_window  # scene 2, as the linked settings say
click Button2
wait_message 1
[[ $message == "Cannot open file $prog/DATA/A000.001" ]] || fail "data file linked out: scene 1 said $message"
click CloseButton
wait_message 2
[[ $message == "Unable to write to $prog/Sonvire.INI" ]] || fail "settings linked out: Close said $message"
running || fail "settings linked out: the program ended at Close"
[[ $(cd "$work/outside" && md5sum theirs.ini A000.001 && stat -c '%U %n' theirs.ini) == "$outside_sums" ]] ||
    fail "a file outside the program folder changed"
ok "links out of the folder: \"Cannot open file ...\" for the data file, \"$message\" at Close, the files linked to unchanged"
rm "$prog/Sonvire.INI"
click CloseButton
wait_exit
((exit_status == 0)) || fail "links out of the folder: exit status $exit_status after Close"
[[ -f $prog/Sonvire.INI && ! -L $prog/Sonvire.INI ]] || fail "links out of the folder: no settings file of its own written"
ok "the link removed, Close writes a settings file of the folder's own"
