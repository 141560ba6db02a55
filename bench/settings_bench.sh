#!/bin/sh
# Times one setting read against one parse of the settings file (what each read cost while
# every read parsed the whole file), measured alternately in the same run. Usage:
# bench/settings_bench.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

cmake --build "$build" --target settings_bench
"$build/bin/settings_bench" "$root/data/DefaultSettings.ini"
