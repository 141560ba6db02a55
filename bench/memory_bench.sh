#!/usr/bin/env bash
# Memory against the output's length: the peak resident size of splicewell-join writing a long
# audiobook (M4B, the built-in "Audiobook in M4B" profile) and a long FLAC file at 96 kHz (the
# FLAC profile), against the ffmpeg program's own peak writing the same output from the same
# list (concat demuxer, the same codec and settings), each at one hour and at the full length.
# What may grow with the length is what the container's index needs (an MP4 file keeps a size
# and a time for every packet until its index is written); the goal is at most 10% above ffmpeg.
#
# usage: bench/memory_bench.sh [BUILD_DIR]
# BOOK_HOURS (default 14) and FLAC_HOURS (default 10) in the environment set the full lengths.
# The lists repeat one file of an hour, so that making the inputs takes seconds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
book_hours=${BOOK_HOURS:-14}
flac_hours=${FLAC_HOURS:-10}
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 1; }

cmake --build "$build" --target splicewell-join
join="$build/bin/splicewell-join"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

peak() { # runs a command, prints its peak resident size in MB
    /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>"$work/stderr.log" || { cat "$work/stderr.log" >&2; exit 1; }
    awk '{ printf "%.1f\n", $1 / 1024 }' "$work/peak"
}

echo "Making an hour of speech-like MP3 (mono, 22.05 kHz) and an hour of 96 kHz FLAC ..."
ffmpeg -nostdin -y -v error -f lavfi -i "sine=frequency=180:sample_rate=22050:duration=3600" -ac 1 -c:a libmp3lame -b:a 48k "$work/hour.mp3"
ffmpeg -nostdin -y -v error -f lavfi -i "sine=frequency=440:sample_rate=96000:duration=3600" -ac 2 -sample_fmt s16 -c:a flac "$work/hour.flac"

compare() { # NAME INPUT HOURS EXTENSION PROFILE FFMPEG_CODEC_ARGS...
    local name=$1 input=$2 hours=$3 ext=$4 profile=$5
    shift 5
    local list="$work/list-$hours.txt" inputs=() i
    : >"$list"
    for i in $(seq 1 "$hours"); do
        inputs+=("$input")
        printf "file '%s'\n" "$input" >>"$list"
    done
    local ours theirs
    ours=$(peak "$join" --profile "$profile" --overwrite -o "$work/ours.$ext" "${inputs[@]}")
    theirs=$(peak ffmpeg -nostdin -y -v error -f concat -safe 0 -i "$list" "$@" "$work/theirs.$ext")
    rm -f "$work/ours.$ext" "$work/theirs.$ext"
    awk -v n="$name" -v h="$hours" -v o="$ours" -v t="$theirs" 'BEGIN {
        printf "%-5s %3d h: splicewell-join %7.1f MB, ffmpeg %7.1f MB: %.2f of ffmpeg (goal 1.10 or less)\n", n, h, o, t, o / t }'
}

results=()
for hours in 1 "$book_hours"; do
    results+=("$(compare M4B "$work/hour.mp3" "$hours" m4b "Audiobook in M4B (AAC, Stereo, 44.1 kHz, 64 Kbps)" \
        -c:a aac -b:a 64k -ar 44100 -ac 2)")
done
for hours in 1 "$flac_hours"; do
    results+=("$(compare FLAC "$work/hour.flac" "$hours" flac "FLAC (Lossless, 16-bit, the items' sample rate)" -c:a flac)")
done
echo
echo "Peak memory (resident), one run each:"
printf '%s\n' "${results[@]}"
