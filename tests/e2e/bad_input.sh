#!/usr/bin/env bash
# Bad input met by the whole program (the readers' own tests cover each
# malformation in detail): a garbage settings file, malformed data files,
# malformed and vanished music files. Each gives a message or the default,
# the program runs on and plays what is sound, and nothing is lost.
# usage (inside scripts/test-env.sh desktop): bad_input.sh BUILD_DIR AUDIO_PROBE
source "$(dirname "$0")/lib.sh"

alive() { # alive WHAT: the program still runs, or how it ended
    running || { wait_exit 0; fail "$1: the program ended (exit status $exit_status)"; }
}

plays() { # plays WHAT: Start, sound within 3 s, Stop
    local mark
    mark=$(now)
    click Button1
    record_until "$(later 3)"
    alive "$1"
    [[ $(probe onset "$mark" -60) != none ]] || fail "$1: no sound after Start"
    click Button1
}

record_start

# A settings file of binary bytes, a 100000-character line and no section:
# the defaults apply without a word, and Close adds the section after it all.
make_program_folder
pactl set-sink-volume null 60%  # the user's level, which every scene then starts at
{ head -c 3000 "$build_dir/verdanel"; printf '\n%0100000d\n' 0; } >"$prog/Sonvire.INI"
garbage=$(md5sum <"$prog/Sonvire.INI")
size=$(stat -c %s "$prog/Sonvire.INI")
start_program
wait_for_window
volume_near 60 || fail "garbage settings: sink volume $(sink_volume)"
plays "garbage settings"
click CloseButton
wait_exit
((exit_status == 0)) || fail "garbage settings: exit status $exit_status"
[[ $(head -c "$size" "$prog/Sonvire.INI" | md5sum) == "$garbage" ]] || fail "garbage settings: the old bytes were not kept"
tail -c +$((size + 1)) "$prog/Sonvire.INI" | grep -qx 'Selection=1' || fail "garbage settings: no Selection written"
ok "garbage settings file: defaults, no message, its bytes kept and the settings added after them"

# Scene 1's base cut inside its header, scene 3's base claiming more samples
# than it holds: the reader's message for each, the other scenes play, and
# no data file changes but for the tags of the failed scenes' event files
# (restored before the load that failed, and kept until the next one).
make_program_folder
head -c 30 "$build_dir/DATA/A000.001" >"$prog/DATA/A000.001"
printf '\xff\xff\xff\x7f' | dd of="$prog/DATA/B000.001" bs=1 seek=40 conv=notrunc status=none
sums=$(cd "$prog/DATA" && md5sum C* D* E* F* G* H*)
start_program
wait_until 30 has_main_window || fail "malformed data: no window"
wait_message 1
first=$message
click Button4
wait_message 2
ok "malformed data: \"$first\" at start-up, \"$message\" for scene 3"
click Button3
plays "malformed data, scene 2"
alive "malformed data"
[[ $(cd "$prog/DATA" && md5sum C* D* E* F* G* H*) == "$sums" ]] ||
    fail "malformed data: a sound data file changed"
for f in A000.002 B000.002; do
    { cmp -l "$prog/DATA/$f" "$build_dir/DATA/$f" || true; } |
        awk '!($1 <= 4 || ($1 >= 9 && $1 <= 15) || ($1 >= 37 && $1 <= 40)) { bad = 1 } END { exit bad }' ||
        fail "malformed data: $f changed beyond its tags"
done
[[ $(tail -c +5 "$prog/DATA/A000.001" | head -c 4 | od -An -tx1) == $(tail -c +5 "$build_dir/DATA/A000.001" | head -c 4 | od -An -tx1) ]] ||
    fail "malformed data: the cut file changed"
click CloseButton
wait_exit
((exit_status == 0)) || fail "malformed data: exit status $exit_status"
ok "malformed data: the other scenes play, nothing else changed, Close ends it"

# Music: a text file named .mid, a cut MP3, an empty WAV (not even listed),
# and a file removed after the scan.
make_program_folder
custom=$work/custom
mkdir -p "$custom"
echo "not a tune" >"$custom/A text.mid"
head -c 2000 "$(ls "$build_dir"/Music/*.mp3 | head -1)" >"$custom/B cut.mp3"
: >"$custom/C empty.wav"
cp "$(ls "$build_dir"/Music/*.mid | head -1)" "$custom/D gone.mid"
printf '[sys]\nSelection=1\nMusic=On\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=%s\n' "$custom" >"$prog/Sonvire.INI"
start_program
wait_until 30 has_main_window || fail "bad music: no window"
rm "$custom/D gone.mid"
for round in 1 2 3 4; do
    plays "bad music, round $round"
    alive "bad music, round $round"
done
ok "bad music files: $(message_texts | wc -l) messages ($(message_texts | sort -u | tr '\n' '|')), the scene plays on every Start"
click CloseButton
wait_exit
((exit_status == 0)) || fail "bad music: exit status $exit_status"
