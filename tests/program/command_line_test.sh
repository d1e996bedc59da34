#!/usr/bin/env bash
# command_line_test.sh BUILD_DIR: the program started from a terminal, with
# no desktop: --help and --version answer and end, an unknown option is
# refused with status 2, a player's option with a value it does not take with
# status 1, and without a display one line says what is missing.
set -uo pipefail
program=$1/verdanel
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run ARGS...: the program with no display of any kind; sets $status.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
        >"$out/stdout" 2>"$out/stderr" </dev/null
    status=$?
}

run --help
((status == 0)) || fail "--help: status $status"
grep -q '^Usage: verdanel' "$out/stdout" || fail "--help printed: $(cat "$out/stdout")"
for option in --scene --play --stop --toggle --timer --music --autostart --quit; do
    grep -q -- "^  $option" "$out/stdout" || fail "--help does not list $option"
done
[[ ! -s $out/stderr ]] || fail "--help wrote to standard error: $(cat "$out/stderr")"
echo "ok: --help"

run --version
((status == 0)) || fail "--version: status $status"
[[ $(cat "$out/stdout") == "verdanel "[0-9]* ]] || fail "--version printed: $(cat "$out/stdout")"
echo "ok: --version: $(cat "$out/stdout")"

run --bogus
((status == 2)) || fail "--bogus: status $status"
[[ ! -s $out/stdout ]] || fail "--bogus wrote to standard output"
grep -q "unknown option '--bogus'" "$out/stderr" || fail "--bogus said: $(cat "$out/stderr")"
echo "ok: --bogus refused with status 2"

# The player's options: a value it does not take is refused in one line
# with status 1 before anything starts; one that cannot be read, with the
# usage hint and status 2.
while read -r want args; do
    # shellcheck disable=SC2086 # the words of $args are the arguments
    run $args
    ((status == want)) || fail "$args: status $status ($(cat "$out/stderr"))"
    (($(wc -l <"$out/stderr") == (want == 1 ? 1 : 2))) || fail "$args: said $(cat "$out/stderr")"
    [[ ! -s $out/stdout ]] || fail "$args wrote to standard output"
    echo "ok: $args: $(head -n1 "$out/stderr")"
done <<'CASES'
1 --scene 9
1 --scene=Summer
1 --play --timer 721
1 --music loud
2 --scene
2 --play --toggle
CASES

# No display at all, then a display that is named but does not answer.
for display in "" ":64999"; do
    if [[ -n $display ]]; then
        DISPLAY=$display env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" \
            >"$out/stdout" 2>"$out/stderr" </dev/null
        status=$?
    else
        run
    fi
    ((status == 1)) || fail "display '$display': status $status ($(cat "$out/stderr"))"
    (($(wc -l <"$out/stderr") == 1)) || fail "display '$display': said $(cat "$out/stderr")"
    grep -q 'needs a graphical desktop' "$out/stderr" || fail "display '$display': said $(cat "$out/stderr")"
    echo "ok: display '$display': $(cat "$out/stderr")"
done
