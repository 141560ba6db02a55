#!/usr/bin/env bash
# Runs fuzz targets built with -DSPLICEWELL_FUZZ=ON, one after the other, each for the given
# time, starting from its seed corpus in tests/fuzz/corpus/<name>. New inputs go to
# <build>/fuzz-corpus/<name>, inputs that fail to <build>/fuzz-artifacts/.
#
#   tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS [NAME...]     (all targets without names)
#
# Extra libFuzzer options can be given in FUZZ_OPTIONS, for example FUZZ_OPTIONS="-runs=10000000".
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
names=("$@")
if [ "${#names[@]}" -eq 0 ]; then
  names=(list_file settings prx cell_text clipboard_entry packet_check)
fi

failed=0
for name in "${names[@]}"; do
  binary="$build/bin/fuzz_$name"
  [ -x "$binary" ] || { echo "missing $binary (configure with Clang and -DSPLICEWELL_FUZZ=ON)"; exit 2; }
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$name for ${seconds} s"
  # shellcheck disable=SC2086
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" ${FUZZ_OPTIONS:-} \
      "$work" "$here/corpus/$name" 2>&1 | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)'; then
    failed=$((failed + 1))
  fi
done
passed=$(( ${#names[@]} - failed ))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
