#!/usr/bin/env bash
# Runs every benchmark and prints its table.
set -euo pipefail
"$(dirname "$0")/datagen.sh"
