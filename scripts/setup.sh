#!/usr/bin/env bash
# Installs the Debian packages the project needs (when run as root; otherwise
# prints the exact command), then configures the normal build in build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$top/packaging/debian-packages.txt")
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
preset=${1:-default}
build_dir=build
[[ "$preset" == default ]] || build_dir="build-$preset"
if [[ ! -f "$top/$build_dir/build.ninja" ]]; then
    cmake --preset "$preset" -S "$top" >/dev/null
fi
