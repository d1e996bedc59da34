#!/usr/bin/env bash
# Start-up and Close of the whole program with a settings file grown to MB
# megabytes (default 100) of lines in its own section, timed from outside:
# from the spawn to the main window shown, and from the click on Close to the
# end of the process. Then checks that nothing was lost.
# usage: scripts/test-env.sh desktop bench/big_settings.sh BUILD_DIR [MB]
source "$(dirname "$0")/../tests/program/e2e/lib.sh" "$1" none
mb=${2:-100}

seconds_now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(seconds_now)" 'BEGIN { printf "%.2f s", b - a }'; }

make_program_folder
{
    printf '[sys]\nSelection=2\nMusic=Off\n'
    # 56 bytes a line
    awk -v n=$((mb * 1048576 / 56)) \
        'BEGIN { for (i = 0; i < n; i++) print "Remembered=a line of the settings file, one of very many" }'
    printf 'Vol2=77\n'
} >"$prog/Sonvire.INI"
lines=$(wc -l <"$prog/Sonvire.INI")

t0=$(seconds_now)
start_program
wait_until 600 has_main_window || fail "no window"
echo "settings file of $mb MB ($lines lines): start-up to the window: $(since "$t0")"
[[ -z $(message_texts) ]] || fail "start-up said: $(message_texts)"
t0=$(seconds_now)
click CloseButton
wait_exit 600
echo "settings file of $mb MB: Close to the end: $(since "$t0") (exit status $exit_status)"
grep -c '^Remembered=' "$prog/Sonvire.INI" | awk -v l="$lines" '{ if ($1 != l - 4) { print "lost lines: " $1 " of " l - 4; exit 1 } }' ||
    fail "lines lost"
grep -qx 'Selection=2' "$prog/Sonvire.INI" && grep -qx 'Vol2=77' "$prog/Sonvire.INI" || fail "settings lost"
