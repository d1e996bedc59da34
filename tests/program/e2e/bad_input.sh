#!/usr/bin/env bash
# Bad input met by the whole program (the readers' own tests cover each
# malformation in detail): a garbage settings file, malformed data files,
# malformed, vanished, FIFO and soundless music files, a folder name with a
# line break. Each gives a message
# or the default, the program runs on and plays what is sound, and nothing
# is lost; a damaged scene does not keep the program from closing.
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

# The selected scene's base file claiming 0 channels: the layer cannot play
# nor stop, and Close says so once and still closes: the settings written,
# the system volume given back.
make_program_folder
printf '\x00\x00' | dd of="$prog/DATA/A000.001" bs=1 seek=22 conv=notrunc status=none
printf '[sys]\nSelection=1\nVol1=80\nMusic=Off\n' >"$prog/Sonvire.INI"
rm -f "$messages"
pactl set-sink-volume null 45%
start_program
wait_until 30 has_main_window || fail "0 channels: no window"
# The scene's files are read once the window has shown: the layer says then
# that it cannot play its format.
wait_message 1
before=$(message_texts | wc -l)
click Button1
wait_message $((before + 1))
alive "0 channels, Start"
start_error=$message
click CloseButton
wait_exit
((exit_status == 0)) || fail "0 channels: exit status $exit_status"
(($(message_texts | wc -l) == before + 2)) || fail "0 channels: Close said: $(message_texts | tail -n +$((before + 2)) | tr '\n' '|')"
grep -q '^Vol1=' "$prog/Sonvire.INI" || fail "0 channels: no settings written"
# Scene 1 played at 80; the volume of the start (which the program may set
# to 60 as it loads) is back.
volume_near 60 || volume_near 45 || fail "0 channels: the system volume was not given back: $(sink_volume)"
ok "a base file of 0 channels: \"$start_error\" at Start, said once more at Close, which still closes"

# Music: the one piece of the playlist replaced by a FIFO after the scan
# (opening it must not wait for a writer), then by a WAV without a single
# frame (it must not be reopened without end).
make_program_folder
custom=$work/custom
rm -rf "$custom"
mkdir -p "$custom"
cp "$(ls "$build_dir"/Music/*.mp3 | head -1)" "$custom/tune.mp3"
printf '[sys]\nSelection=1\nMusic=On\nDefaultMusic=Off\nCustomMusic=On\nMusicPath=%s\n' "$custom" >"$prog/Sonvire.INI"
rm -f "$messages"
start_program
wait_for_window
rm "$custom/tune.mp3"
mkfifo "$custom/tune.mp3"
plays "FIFO"
wait_message 1
[[ $message == "Cannot play \"$custom/tune.mp3\": it is not a regular file." ]] || fail "FIFO: said $message"
rm "$custom/tune.mp3"
printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00data\x00\x00\x00\x00' >"$custom/tune.mp3"
plays "no frames"
wait_message 2
[[ $message == *"tune.mp3\": the file holds no sound"* ]] || fail "no frames: said $message"
record_until "$(later 2)"
(($(message_texts | wc -l) == 2)) || fail "no frames: more messages: $(message_texts | tr '\n' '|')"
alive "no frames"
click CloseButton
wait_exit
((exit_status == 0)) || fail "FIFO, no frames: exit status $exit_status"
ok "music: a FIFO \"$(message_texts | sed -n 1p)\"; a piece without frames \"$message\", once; the scene plays, Close ends it"

# A folder name with a line break, pasted into the custom folder field and
# confirmed: refused with its message, no key injected, the stored path kept.
make_program_folder
printf '[sys]\nSelection=1\nMusic=Off\nMusicPath=Songs\n' >"$prog/Sonvire.INI"
control[Button10]="76 115"
control[PathEdit]="180 242"
control[LMDMMButton2]="187 307"
rm -f "$messages"
start_program
wait_for_window
printf 'Songs\nAutoPlay=On' | xclip -selection clipboard
click Button10 PathEdit
keys ctrl+a ctrl+v
click LMDMMButton2
wait_message 1
[[ $message == "Unable to write to $prog/Sonvire.INI: the value of MusicPath holds a line break" ]] ||
    fail "line break: said $message"
alive "line break"
# The options page stays open, its Close button hidden: a signal closes.
kill -TERM "$pid"
wait_exit
((exit_status == 0)) || fail "line break: exit status $exit_status"
grep -qx 'MusicPath=Songs' "$prog/Sonvire.INI" && ! grep -q '^AutoPlay=On' "$prog/Sonvire.INI" ||
    fail "line break: the settings file reads: $(cat "$prog/Sonvire.INI")"
ok "a folder name with a line break: \"$message\"; no key injected, the stored path kept"
