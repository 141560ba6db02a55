#!/bin/sh
# Times "Add Directory" of 1,000 small media files (WMA, MP3 and WAV of half a second) through
# the shown main window against a bare one-thread MediaInfo loop over the same files, taking
# turns in the same run (medians of ROUNDS rounds); and the totals refresh of a full list.
# Usage: bench/add_bench.sh [BUILD_DIR] [ROUNDS]
# The files are made once into $ADD_BENCH_FILES (default: a folder in the temp folder) and
# reused by later runs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
files=${ADD_BENCH_FILES:-${TMPDIR:-/tmp}/splicewell-add-bench-files}

cmake --build "$build" --target add_bench

if [ ! -f "$files/complete" ]; then
  rm -rf "$files"
  mkdir -p "$files"
  ffmpeg -y -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=0.5 -c:a libmp3lame -b:a 128k \
    -metadata artist=Bench -metadata title=Tone "$files/seed.mp3"
  ffmpeg -y -nostdin -loglevel error -f lavfi -i sine=frequency=550:duration=0.5 -c:a wmav2 -b:a 128k \
    -metadata artist=Bench -metadata title=Tone "$files/seed.wma"
  ffmpeg -y -nostdin -loglevel error -f lavfi -i sine=frequency=660:duration=0.5 -c:a pcm_s16le "$files/seed.wav"
  i=0
  while [ "$i" -lt 1000 ]; do
    case $((i % 3)) in
      0) ext=mp3 ;;
      1) ext=wma ;;
      *) ext=wav ;;
    esac
    cp "$files/seed.$ext" "$files/$(printf 'track%04d' "$i").$ext"
    i=$((i + 1))
  done
  rm "$files"/seed.*
  touch "$files/complete"
fi

QT_QPA_PLATFORM=offscreen "$build/bin/add_bench" "$files" "$rounds"
