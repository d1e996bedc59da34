#!/usr/bin/env bash
# setup.sh [PRESET [program]]: installs the Debian packages the project needs
# (when run as root; otherwise prints the exact command), then configures the
# build of PRESET (default: build/). With "program", only what building and
# running the program needs (packaging/debian-packages.txt); otherwise the
# test and benchmark tools too (packaging/debian-packages-test.txt).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
lists=("$top/packaging/debian-packages.txt")
[[ ${2:-} == program ]] || lists+=("$top/packaging/debian-packages-test.txt")
mapfile -t wanted < <(cat "${lists[@]}" | grep -v -e '^#' -e '^[[:space:]]*$')
missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        echo "setup: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "setup: these packages are missing; install them with:" >&2
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
fi
build_dir=build
[[ "$preset" == default ]] || build_dir="build-$preset"
cache=$top/$build_dir/CMakeCache.txt
# A build first configured for the program alone is configured again once the
# test tools are there, so that it gains the tests and benchmarks.
if [[ ! -f "$top/$build_dir/build.ninja" ]] ||
    { [[ ${2:-} != program ]] && ! grep -qx 'VERDANEL_WITH_TESTS:INTERNAL=ON' "$cache"; }; then
    cmake --preset "$preset" -S "$top" >/dev/null
fi
