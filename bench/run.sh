#!/usr/bin/env bash
# Runs every benchmark and prints its table.
set -euo pipefail
echo "no benchmarks yet"
