#!/bin/sh
# Times open, save, sort, the removal commands, copy list and the remove wizard on a list of
# 32,767 items, each against a plain way of doing the same measured in the same run. Usage:
# bench/list_bench.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

# Builds share one lock with everything else that builds in this tree.
cmake --build "$build" --target list_bench
QT_QPA_PLATFORM=offscreen "$build/bin/list_bench"
