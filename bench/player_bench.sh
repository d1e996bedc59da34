#!/usr/bin/env bash
# player_bench.sh [BUILD_DIR]: the player's in-process timings inside a private
# PulseAudio server (start-up, SelectSound per scene, Stop).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
exec "$top/scripts/test-env.sh" pulse "$build/bench/player_bench" 2> >(grep -v '^qt\.' >&2)
