#!/usr/bin/env bash
# Nothing is lost when the program dies or its disk fails.
# Data files: the program is killed (SIGKILL) at random moments while it
# selects scenes, ROUNDS times (default 10): a random few milliseconds after
# its first write to the data folder. Every kill must land inside the work
# on the headers (some header is left with its tags: the kill came before the
# filler was back); a kill that came after it is tried again with a shorter
# delay. After every kill each data file still loads (every header stretch
# holds its standard tag or the filler, every other byte is as stored).
# Settings file: Close on a full disk (a real full tmpfs where this test may
# mount one, and a write that fails with ENOSPC) and on a disk whose sync
# fails (EIO): each says "Unable to write to ...", the program stays open,
# the old file is left whole and no temporary file behind; once the disk has
# room again, the next Close writes the settings and ends the program. A
# SIGTERM (logout, shutdown) on a full disk ends it anyway, with status 1.
# A last, orderly run selects every scene and leaves every file stored.
# usage (inside scripts/test-env.sh desktop): crash_safety.sh BUILD_DIR AUDIO_PROBE [ROUNDS]
source "$(dirname "$0")/lib.sh"
rounds=${3:-10}
killer=$(dirname "$probe")/kill_on_change
fail_io=$(dirname "$probe")/fail_io.so

write_settings() {
    printf '[sys]\nSelection=1\n' >"$prog/Sonvire.INI"
    for n in 1 2 3 4 5 6 7 8; do printf 'Vol%s=%s\n' $n $((40 + n * 5)) >>"$prog/Sonvire.INI"; done
    printf 'Music=Off\n' >>"$prog/Sonvire.INI"
}
make_program_folder
write_settings
settings_before=$(cat "$prog/Sonvire.INI")
pristine=$build_dir/DATA

# The state of a data file's header: "filler", "tags" or "mixed" (stretches of
# both after a kill between two of the three writes); anything else fails.
hex() { od -An -tx1 -v "$@" | tr -d ' \n'; }
header_state() {
    local file=$1 stored=$pristine/$(basename "$1") offset length tag fillers=0 tags=0 now was
    [[ $(stat -c %s "$file") == $(stat -c %s "$stored") ]] || fail "$file changed its size"
    cmp -s -i 44 "$file" "$stored" || fail "$file: its samples changed"
    now=$(hex -N44 "$file")
    was=$(hex -N44 "$stored")
    # Two hex digits a byte: the sizes and the format record between the tags.
    [[ ${now:8:8} == "${was:8:8}" && ${now:30:42} == "${was:30:42}" && ${now:80} == "${was:80}" ]] ||
        fail "$file: its header changed outside the tags"
    for part in "0 4 RIFF" "8 7 WAVEfmt" "36 4 data"; do
        read -r offset length tag <<<"$part"
        if [[ ${now:offset*2:length*2} == "${was:offset*2:length*2}" ]]; then
            fillers=$((fillers + 1))
        elif [[ ${now:offset*2:length*2} == $(printf '%s' "$tag" | hex) ]]; then
            tags=$((tags + 1))
        else
            fail "$file: bytes at $offset are neither the tag $tag nor the filler"
        fi
    done
    if ((tags == 0)); then echo filler; elif ((fillers == 0)); then echo tags; else echo mixed; fi
}

# The settings file keeps its shape: every key in its place, each value whole.
check_settings() {
    local ini=$prog/Sonvire.INI
    [[ -f $ini ]] || fail "the settings file is gone"
    awk 'NR == 1 { ok = $0 == "[sys]"; next }
         NR == 2 { ok = ok && $0 ~ /^Selection=[1-8]$/; next }
         NR <= 10 { ok = ok && $0 ~ ("^Vol" (NR - 2) "=([3-9][0-9]|100)$"); next }
         NR == 11 { ok = ok && $0 ~ /^Music=(On|Off)$/; next }
         { ok = 0 }
         END { exit !(ok && NR == 11) }' "$ini" || fail "a broken settings file: $(cat "$ini")"
}
temporary_files() { find "$(dirname "$1")" -maxdepth 1 -name "$(basename "$1")?*" | wc -l; }

declare -A seen=([filler]=0 [tags]=0 [mixed]=0)
retried=0
for ((round = 1; round <= rounds; round++)); do
    delay=$((RANDOM % 4000))
    for try in 1 2 3 4 5 6; do
        start_program
        wait_until 30 has_main_window || fail "round $round: no window"
        window_origin
        # A burst of scene selections: one to three others than the current.
        burst=()
        for _ in $(seq $((1 + RANDOM % 3))); do
            burst+=("${scene_buttons[1 + RANDOM % 7]}")
        done
        "$killer" "$pid" "$prog/DATA" "$delay" >"$work/killer" &
        watcher=$!
        started+=("$watcher")
        wait_until 10 grep -q watching "$work/killer" || fail "the killer did not start"
        click "${burst[@]}"
        wait "$watcher" || fail "the killer failed"
        grep -q killed "$work/killer" || fail "round $round: no write to the data folder"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        inside=0
        for file in "$prog"/DATA/*; do
            state=$(header_state "$file")
            seen[$state]=$((seen[$state] + 1))
            [[ $state == filler ]] || inside=1
        done
        ((inside)) && break
        ((try < 6)) || fail "round $round: six kills in a row came after the work on the headers"
        retried=$((retried + 1))
        delay=$((delay / 2))
    done
done
ok "$rounds kills inside the work on the data files ($retried came after it and were tried again): headers seen ${seen[filler]}x stored, ${seen[tags]}x with their tags, ${seen[mixed]}x half way"
[[ $(cat "$prog/Sonvire.INI") == "$settings_before" ]] || fail "a killed run changed the settings file"

# close_on_failing_disk WHAT SWITCH: Close while the disk fails, then with
# the fault gone (SWITCH removed) Close again.
close_on_failing_disk() {
    local what=$1 switch=$2 before
    write_settings
    before=$(md5sum <"$prog/Sonvire.INI")
    rm -f "$messages"
    start_program
    wait_for_window
    click Button3 Button1 CloseButton
    wait_message 1
    [[ $message == "Unable to write to $prog/Sonvire.INI" ]] || fail "$what: the Close said: $message"
    running || fail "$what: the program ended after the failed write"
    [[ $(md5sum <"$prog/Sonvire.INI") == "$before" ]] || fail "$what: the settings file changed: $(cat "$prog/Sonvire.INI")"
    (($(temporary_files "$prog/Sonvire.INI") == 0)) || fail "$what: a temporary file was left"
    # Had the program ended, this Close would find nothing to click and the
    # settings would not be written.
    rm -f "$switch"
    click CloseButton
    wait_exit
    ((exit_status == 0)) || fail "$what: exit status $exit_status"
    check_settings
    grep -qx 'Selection=2' "$prog/Sonvire.INI" || fail "$what: the second Close did not write the settings"
    (($(message_texts | wc -l) == 1)) || fail "$what: more messages: $(message_texts)"
    ok "$what: \"$message\", the program stays open, the old settings file whole; with room again Close writes it and ends"
}

# term_on_failing_disk WHAT: Close fails and the program stays open; then
# the SIGTERM of a logout tries the same writes and, as they fail too, ends
# the program anyway: status 1, one line on standard error, the old settings
# file whole, the system volume given back.
term_on_failing_disk() {
    local what=$1 before said
    write_settings
    before=$(md5sum <"$prog/Sonvire.INI")
    rm -f "$messages"
    pactl set-sink-volume null 37%
    VERDANEL_MESSAGE_LOG=$messages "$prog/verdanel" >>"$work/program.log" 2>"$work/stderr.log" &
    pid=$!
    started+=("$pid")
    wait_for_window
    click Button3 Button1
    wait_until 10 volume_near 50 || fail "$what: scene 2's volume was not set ($(sink_volume)%)"
    click CloseButton
    wait_message 1
    running || fail "$what: the program ended after the failed Close"
    kill -TERM "$pid"
    wait_exit
    ((exit_status == 1)) || fail "$what: SIGTERM ended the program with status $exit_status"
    said=$(cat "$work/stderr.log")
    [[ $said == "Verdanel: Unable to write to $prog/Sonvire.INI; ended without saving the settings" ]] ||
        fail "$what: standard error after SIGTERM: $said"
    [[ $(md5sum <"$prog/Sonvire.INI") == "$before" ]] || fail "$what: the settings file changed: $(cat "$prog/Sonvire.INI")"
    (($(temporary_files "$prog/Sonvire.INI") == 0)) || fail "$what: a temporary file was left"
    volume_near 37 || fail "$what: the system volume was not given back: $(sink_volume)%"
    (($(message_texts | wc -l) == 1)) || fail "$what: more messages: $(message_texts)"
    ok "$what, then SIGTERM: status 1, \"$said\", the old settings file whole, the volume back at 37%"
}

# A write that stops short with ENOSPC and a sync that fails with EIO, made
# by a library preloaded into the program, for the settings' temporary file.
export VERDANEL_FAIL_IO_PREFIX=$prog/Sonvire.INI. VERDANEL_FAIL_IO_SWITCH=$work/disk-fails
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
for mode in write fsync; do
    touch "$VERDANEL_FAIL_IO_SWITCH"
    VERDANEL_FAIL_IO_MODE=$mode LD_PRELOAD=$fail_io close_on_failing_disk "failing $mode" "$VERDANEL_FAIL_IO_SWITCH"
done
touch "$VERDANEL_FAIL_IO_SWITCH"
VERDANEL_FAIL_IO_MODE=write LD_PRELOAD=$fail_io term_on_failing_disk "failing write"
rm -f "$VERDANEL_FAIL_IO_SWITCH"
unset VERDANEL_FAIL_IO_PREFIX VERDANEL_FAIL_IO_SWITCH

# A real full file system, where this test may mount one.
full=$work/full
unmount_full() { mountpoint -q "$full" && umount -l "$full"; }
mkdir -p "$full"
kib=$(($(du -sk "$prog" | cut -f1) + 2048))
if mount -t tmpfs -o size=${kib}k,mode=0700 verdanel-full "$full" 2>/dev/null; then
    test_cleanup=unmount_full
    cp -a "$prog" "$full/program"
    prog=$full/program
    dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null || true
    (($(df --output=avail "$full" | tail -1) == 0)) || fail "the file system is not full: $(df "$full")"
    close_on_failing_disk "full file system" "$full/filler"
    prog=$work/program
    unmount_full
else
    echo "skipped: the real full file system (mount is not allowed here)"
fi

# An orderly run: every scene loads, without a word, and every file is stored again.
rm -f "$messages"
start_program
wait_for_window
for button in "${scene_buttons[@]}"; do click "$button"; done
click Button2
click CloseButton
wait_exit
((exit_status == 0)) || fail "the orderly run ended with $exit_status"
[[ -z $(message_texts) ]] || fail "the orderly run said: $(message_texts)"
for file in "$prog"/DATA/*; do
    cmp -s "$file" "$pristine/$(basename "$file")" || fail "$file is not stored as before"
done
check_settings
ok "every scene loads after the kills, and every data file is stored again"
