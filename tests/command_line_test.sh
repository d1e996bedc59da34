#!/usr/bin/env bash
# command_line_test.sh BUILD_DIR: the program started from a terminal, with
# no desktop: --help and --version answer and end, an unknown option is
# refused with status 2, and without a display one line says what is missing.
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
