#!/usr/bin/env bash
# The program killed (SIGKILL) at random moments while it selects scenes and
# while it writes its settings, ROUNDS times (default 10): the kill comes a
# random few milliseconds after its first write to the data folder or to the
# settings file, so that it falls inside that work. After every kill
# each data file still loads (every header stretch holds its standard tag or
# the filler, every other byte is as stored) and the settings file is a whole
# one. A last, orderly run selects every scene and leaves every file stored.
# usage (inside scripts/test-env.sh desktop): crash_safety.sh BUILD_DIR AUDIO_PROBE [ROUNDS]
source "$(dirname "$0")/lib.sh"
rounds=${3:-10}
killer=$(dirname "$probe")/kill_on_change

make_program_folder
pristine=$build_dir/DATA
printf '[sys]\nSelection=1\n' >"$prog/Sonvire.INI"
for n in 1 2 3 4 5 6 7 8; do printf 'Vol%s=%s\n' $n $((40 + n * 5)) >>"$prog/Sonvire.INI"; done
printf 'Music=Off\n' >>"$prog/Sonvire.INI"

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

declare -A seen=([filler]=0 [tags]=0 [mixed]=0)
settings_changes=0
kills=0
for ((round = 1; round <= rounds; round++)); do
    settings_before=$(cat "$prog/Sonvire.INI")
    start_program
    wait_until 30 has_main_window || fail "round $round: no window"
    window_origin
    # A burst of scene selections, or one or two and Close.
    burst=()
    for _ in $(seq $((1 + RANDOM % 3))); do
        burst+=("${scene_buttons[RANDOM % 8]}")
    done
    if ((round % 2)); then
        watched=$prog/DATA delay=$((RANDOM % 4000))
    else
        watched=$prog delay=$((RANDOM % 30000)) burst+=(CloseButton)
    fi
    "$killer" "$pid" "$watched" "$delay" >"$work/killer" &
    watcher=$!
    started+=("$watcher")
    wait_until 10 grep -q watching "$work/killer" || fail "the killer did not start"
    click "${burst[@]}"
    wait "$watcher" || fail "the killer failed"
    grep -q killed "$work/killer" && kills=$((kills + 1))
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for file in "$prog"/DATA/*; do
        state=$(header_state "$file")
        seen[$state]=$((seen[$state] + 1))
    done
    check_settings
    [[ $(cat "$prog/Sonvire.INI") == "$settings_before" ]] || settings_changes=$((settings_changes + 1))
done
ok "$rounds rounds, $kills kills inside the work: data file headers seen ${seen[filler]}x stored, ${seen[tags]}x with their tags, ${seen[mixed]}x half way; the settings file whole every time (changed in $settings_changes rounds)"
leftovers=$(find "$prog" -maxdepth 1 -name 'Sonvire.INI?*' | wc -l)
ok "unfinished settings writes left $leftovers temporary files beside the settings file"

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
