#!/usr/bin/env bash
# The whole-program scripts stop on exit what they started and nothing else:
# by then the number of a process that has ended may belong to a program of
# another test running beside them.
# usage: cleanup.sh BUILD_DIR
set -euo pipefail
lib=$(dirname "$0")/lib.sh

# Someone else's process: a child of this shell, not of the script under test.
sleep 60 >/dev/null 2>&1 &
stranger=$!
trap 'kill "$stranger" 2>/dev/null || true' EXIT

# A script that started one process that still runs, and one whose number
# has gone to the stranger since.
own=$(bash -c 'source "$0" "$1" none
    sleep 60 >/dev/null 2>&1 &
    started+=($! '"$stranger"')
    echo $!' "$lib" "$1" 2>&1 | tail -1)

kill -0 "$own" 2>/dev/null && { echo "FAIL: the script's own process still runs" >&2; exit 1; }
kill -0 "$stranger" 2>/dev/null || { echo "FAIL: the clean-up ended someone else's process" >&2; exit 1; }
echo "ok: the clean-up stopped its own process and left the other one alone"
