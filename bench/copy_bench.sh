#!/usr/bin/env bash
# Lossless join speed: 20 WMA files of 180 s (128 kbps, 44.1 kHz stereo) joined by copying their
# packets (splicewell-join --copy), against the ffmpeg program's stream-copy concatenation of
# the same files (concat demuxer, -c copy) in the same run, the two alternating; and against
# Splicewell's own re-encoding join (splicewell-join with the default WMA profile) of the same list.
#
# Then the same for MP3 (20 files of 180 s, LAME 128 kbps), FLAC (20 files of 180 s, 16-bit) and
# MP4 clips (20 of 30 s at 1920x1080, H.264 at 4 Mbps and AAC; ten minutes):
# splicewell-join --copy against ffmpeg's stream-copy concatenation and against copying the bytes
# alone (cat into one file, then sync it), alternating.
#
# usage: bench/copy_bench.sh [BUILD_DIR] [RUNS]     (default: build, 7 runs; re-encoding 3 runs)
# VARIANTS="wma mp3 flac mp4" in the environment picks the workloads (default: all).
# Prints the median times, copy/ffmpeg (goal: 1.5 or less) and re-encoding/copy (goal: 20 or more),
# and how long splicewell-join takes to start at all (--version): loading FFmpeg's libraries and
# everything they need, a floor that every run pays, the ffmpeg program's as well.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-7}
encode_runs=3
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }
command -v ffprobe >/dev/null || { echo "ffprobe is needed" >&2; exit 1; }

cmake --build "$build" --target splicewell-join
join="$build/bin/splicewell-join"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
variants=${VARIANTS:-wma mp3 flac mp4}
wants() { [[ " $variants " == *" $1 "* ]]; }

seconds() { # runs a command, prints its wall-clock seconds
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>"$work/stderr.log" || { cat "$work/stderr.log" >&2; exit 1; }
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# --- today's formats: splicewell-join --copy against ffmpeg's concatenation and against cat + sync
format_results=()
compare_formats() { # NAME EXTENSION audio|video ENCODER_ARGS...
    local name=$1 ext=$2 kind=$3
    shift 3
    local dir="$work/$ext" i file inputs=() type=()
    mkdir -p "$dir"
    if [[ $kind == video ]]; then
        echo "Making 20 $name clips of 30 s at 1920x1080 (ten minutes) ..."
        type=(--type WMV)
    else
        echo "Making 20 $name files of 180 s ..."
    fi
    for i in $(seq 1 20); do
        file="$dir/track$(printf '%02d' "$i").$ext"
        if [[ $kind == video ]]; then
            ffmpeg -nostdin -y -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=30" \
                -f lavfi -i "sine=frequency=$((200 + 37 * i)):sample_rate=44100:duration=30" -ac 2 "$@" "$file"
        else
            ffmpeg -nostdin -y -v error -f lavfi -i "sine=frequency=$((200 + 37 * i)):sample_rate=44100:duration=180" -ac 2 "$@" "$file"
        fi
        inputs+=("$file")
        printf "file '%s'\n" "$file" >>"$dir/list.txt"
    done
    fcopy() { "$join" "${type[@]}" --copy --overwrite -o "$dir/copy.$ext" "${inputs[@]}"; }
    fconcat() { ffmpeg -nostdin -y -v error -f concat -safe 0 -i "$dir/list.txt" -c copy "$dir/concat.$ext"; }
    fcat() { cat "${inputs[@]}" >"$dir/cat.bin" && sync "$dir/cat.bin"; }
    fcopy
    fconcat
    errors=$(ffmpeg -nostdin -v error -i "$dir/copy.$ext" -f null - 2>&1 | head -3)
    echo "$name lossless join: $(ffprobe -v error -show_entries format=duration -of csv=p=0 "$dir/copy.$ext") s, decoder errors: ${errors:-none}"
    local copies=() concats=() cats=()
    for _ in $(seq 1 "$runs"); do
        copies+=("$(seconds fcopy)")
        concats+=("$(seconds fconcat)")
        cats+=("$(seconds fcat)")
    done
    format_results+=("$(awk -v n="$name" -v c="$(median "${copies[@]}")" -v f="$(median "${concats[@]}")" -v b="$(median "${cats[@]}")" 'BEGIN {
        printf "%-6s --copy %7.3f s, ffmpeg concat copy %7.3f s, cat + sync %7.3f s: %.2f of ffmpeg (goal 0.8 or less), %.2f of cat (goal 3 or less)",
            n, c, f, b, c / f, c / b }')")
    rm -rf "$dir"
}

wants mp3 && compare_formats MP3 mp3 audio -c:a libmp3lame -b:a 128k
wants flac && compare_formats FLAC flac audio -c:a flac
wants mp4 && compare_formats MP4 mp4 video -c:v libx264 -preset ultrafast -b:v 4M -g 50 -c:a aac -b:a 128k
if ((${#format_results[@]})); then
    echo
    printf '%s\n' "${format_results[@]}"
    echo
fi
wants wma || exit 0

echo "Making 20 WMA files of 180 s in $work ..."
files=()
for i in $(seq 1 20); do
    file="$work/track$(printf '%02d' "$i").wma"
    ffmpeg -nostdin -y -v error -f lavfi -i "sine=frequency=$((200 + 37 * i)):sample_rate=44100:duration=180" \
        -ac 2 -c:a wmav2 -b:a 128k "$file"
    files+=("$file")
    printf "file '%s'\n" "$file" >>"$work/list.txt"
done

copy() { "$join" --copy --overwrite -o "$work/copy.wma" "${files[@]}"; }
concat() { ffmpeg -nostdin -y -v error -f concat -safe 0 -i "$work/list.txt" -c copy "$work/concat.wma"; }
encode() { "$join" --overwrite -o "$work/encoded.wma" "${files[@]}"; }
start() { "$join" --version; }

# Once untimed, so both start from files in the page cache, and to check the output.
copy
concat
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/copy.wma")
errors=$(ffmpeg -nostdin -v error -i "$work/copy.wma" -f null - 2>&1 | head -3)
echo "lossless join: $duration s of audio, decoder errors: ${errors:-none}"

copy_times=()
concat_times=()
start_times=()
echo "Timing $runs runs each, alternating ..."
for _ in $(seq 1 "$runs"); do
    copy_times+=("$(seconds copy)")
    concat_times+=("$(seconds concat)")
    start_times+=("$(seconds start)")
done
encode_times=()
echo "Timing $encode_runs re-encoding joins ..."
for _ in $(seq 1 "$encode_runs"); do
    encode_times+=("$(seconds encode)")
done

copy_median=$(median "${copy_times[@]}")
concat_median=$(median "${concat_times[@]}")
encode_median=$(median "${encode_times[@]}")
start_median=$(median "${start_times[@]}")
echo
printf '%-48s %9s s   (runs: %s)\n' "lossless join (splicewell-join --copy)" "$copy_median" "${copy_times[*]}"
printf '%-48s %9s s   (runs: %s)\n' "ffmpeg -f concat -c copy" "$concat_median" "${concat_times[*]}"
printf '%-48s %9s s   (runs: %s)\n' "re-encoding join (splicewell-join)" "$encode_median" "${encode_times[*]}"
printf '%-48s %9s s   (runs: %s)\n' "start-up alone (splicewell-join --version)" "$start_median" "${start_times[*]}"
echo
awk -v c="$copy_median" -v f="$concat_median" -v e="$encode_median" -v s="$start_median" 'BEGIN {
    printf "lossless / ffmpeg stream copy: %.2f (goal: 1.5 or less)\n", c / f
    printf "re-encoding / lossless:        %.1f (goal: 20 or more)\n", e / c
    if (c > s)
        printf "the same without the start-up: %.1f\n", (e - s) / (c - s) }'
