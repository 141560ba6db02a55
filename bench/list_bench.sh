#!/bin/sh
# Times open, save, sort, the removal commands, the remove wizard and copy list on a list of
# 32,767 items, against a plain line reader and writer over the same file. Usage:
# bench/list_bench.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

cmake --build "$build" --target list_bench
QT_QPA_PLATFORM=offscreen "$build/bin/list_bench"
