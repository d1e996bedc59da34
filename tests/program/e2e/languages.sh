#!/usr/bin/env bash
# The program in the user's language, chosen by the locale: German under
# LANG=de_DE.UTF-8 (with no system locale generated for it), and the English
# texts under the C locale even where LANGUAGE asks for German.
# usage (inside scripts/test-env.sh desktop): languages.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

# start_in VARIABLE=VALUE...: the program started with these in its
# environment; the script's own stays as it is.
start_in() {
    env "$@" VERDANEL_MESSAGE_LOG="$messages" "$prog/verdanel" >>"$work/program.log" 2>&1 &
    pid=$!
    started+=("$pid")
}

# A missing data file: the start-up's one message, in the user's language.
make_program_folder
rm "$prog/DATA/C000.001"
for case in "LANG=de_DE.UTF-8|\n  Fehler: Klangdaten nicht gefunden! \n" \
    "LC_ALL=C LANGUAGE=de|\n  Error Sound Data Not Found ! \n"; do
    rm -f "$messages"
    read -ra locale <<<"${case%%|*}"
    start_in "${locale[@]}"
    wait_exit
    ((exit_status == 0)) || fail "${locale[*]}: exit status $exit_status after the missing data file"
    [[ $(message_texts) == "${case#*|}" ]] || fail "${locale[*]}: the message was $(message_texts)"
    ok "${locale[*]}: a missing data file says \"$(message_texts)\""
done

# The window in German, as a screen reader reads it: the play button's caption.
make_program_folder
rm -f "$messages"
start_in LANG=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
wait_for_window
"$(dirname "$0")/atspi_tree.py" Verdanel 30 >"$work/tree.txt" 2>"$work/atspi.log" ||
    fail "accessibility bus: $(cat "$work/atspi.log")"
buttons=$(awk -F'\t' '$1 == "push button" { print $2 }' "$work/tree.txt")
grep -qx Starten <<<"$buttons" || fail "no button \"Starten\" among: $(tr '\n' ',' <<<"$buttons")"
grep -qx Start <<<"$buttons" && fail "a button still reads \"Start\""
ok "LANG=de_DE.UTF-8: the play button reads \"Starten\""
click CloseButton
wait_exit
((exit_status == 0)) || fail "German window: exit status $exit_status after Close"
