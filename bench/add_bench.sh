#!/bin/sh
# Times adding 1,000 small media files through the window's drop path against a bare MediaInfo
# loop over the same files, and the totals refresh of a full list. Usage: bench/add_bench.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

cmake --build "$build" --target add_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/files"
ffmpeg -y -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=1 -c:a libmp3lame -b:a 128k \
  -metadata artist=Bench -metadata title=Tone "$work/seed.mp3"
ffmpeg -y -nostdin -loglevel error -f lavfi -i sine=frequency=550:duration=1 -c:a wmav2 -b:a 128k \
  -metadata artist=Bench -metadata title=Tone "$work/seed.wma"
ffmpeg -y -nostdin -loglevel error -f lavfi -i sine=frequency=660:duration=1 -c:a pcm_s16le "$work/seed.wav"

i=0
while [ "$i" -lt 1000 ]; do
  case $((i % 3)) in
    0) ext=mp3 ;;
    1) ext=wma ;;
    *) ext=wav ;;
  esac
  cp "$work/seed.$ext" "$work/files/$(printf 'track%04d' "$i").$ext"
  i=$((i + 1))
done

QT_QPA_PLATFORM=offscreen "$build/bin/add_bench" "$work/files"
