#!/usr/bin/env bash
# screenshots.sh [build-dir]: screenshots of the window, its pages, a message
# and the tray menu, taken on a private X display, written to
# <build-dir>/screenshots (and at twice the size to <build-dir>/screenshots/2x).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cmake --build "$build" -j2 --target window_screenshots verdanel_data verdanel_music
shots=$build/screenshots
"$root/scripts/test-env.sh" x11 "$build/tests/window_screenshots" "$build" "$shots"
QT_SCALE_FACTOR=2 "$root/scripts/test-env.sh" x11 \
    "$build/tests/window_screenshots" "$build" "$shots/2x"
