#!/usr/bin/env bash
# Join speed and memory of splicewell-join against the ffmpeg program doing the same work
# (decode every input, lay them end to end, encode with the same codecs, bit rates, sample
# rate, picture size and frame rate) on the same machine in the same run.
#
# usage: bench/join_bench.sh [BUILD_DIR]     (default: build)
# Workload: 20 one-minute tracks (MP3, WMA, WAV at 22.05/44.1/48 kHz) joined with the default
# WMA profile, and 6 twenty-second clips (WMV and MPEG-1/2, several sizes and rates) joined
# with the default WMV profile. Prints times, the ratio splicewell/ffmpeg and peak memory.
set -euo pipefail

build_dir=${1:-build}
join="$build_dir/bin/splicewell-join"
[[ -x $join ]] || { echo "no $join; build the splicewell-join target first" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -nostdin -y -v error)

echo "Making the workload in $work ..."
tracks=()
rates=(44100 48000 22050 44100)
for i in $(seq 1 20); do
    rate=${rates[$((i % 4))]}
    src="sine=frequency=$((200 + 37 * i)):sample_rate=$rate:duration=60"
    case $((i % 3)) in
        0) file="$work/track$i.mp3"; "${ff[@]}" -f lavfi -i "$src" -ac 2 -c:a libmp3lame -b:a 160k "$file" ;;
        1) file="$work/track$i.wma"; "${ff[@]}" -f lavfi -i "$src" -ac 2 -c:a wmav2 -b:a 128k "$file" ;;
        2) file="$work/track$i.wav"; "${ff[@]}" -f lavfi -i "$src" -ac 2 -c:a pcm_s16le "$file" ;;
    esac
    tracks+=("$file")
done

clips=()
sizes=(640x480 720x576 320x240 640x360 352x288 480x360)
for i in $(seq 1 6); do
    size=${sizes[$((i - 1))]}
    video="testsrc2=size=$size:rate=$((i % 2 ? 25 : 30)):duration=20"
    audio="sine=frequency=$((300 + 50 * i)):sample_rate=44100:duration=20"
    if ((i % 2)); then
        file="$work/clip$i.wmv"
        "${ff[@]}" -f lavfi -i "$video" -f lavfi -i "$audio" -c:v wmv2 -b:v 1500k -c:a wmav2 -b:a 128k "$file"
    else
        file="$work/clip$i.mpg"
        codec=$((i == 2 ? 1 : 2))
        "${ff[@]}" -f lavfi -i "$video" -f lavfi -i "$audio" -c:v mpeg${codec}video -b:v 3000k -c:a mp2 -b:a 192k -f mpeg "$file"
    fi
    clips+=("$file")
done

# runs a command under /usr/bin/time; sets $seconds and $peak_kb
measure() {
    local log="$work/time.log"
    /usr/bin/time -v -o "$log" "$@" >/dev/null 2>"$work/stderr.log" || { cat "$work/stderr.log" >&2; exit 1; }
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
        n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$log")
    peak_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
}

ffmpeg_inputs() { for f in "$@"; do printf -- '-i\0%s\0' "$f"; done; }

results=()
report() { # name, splicewell seconds, splicewell kB, ffmpeg seconds, ffmpeg kB
    local ratio
    ratio=$(awk -v a="$2" -v b="$4" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    results+=("$(printf '%-34s %9.2f s %9.2f s %6s %9d kB %9d kB' "$1" "$2" "$4" "$ratio" "$3" "$5")")
}

# --- audio: default WMA profile (WMA 8, 128 Kbps, 44.1 kHz stereo)
audio_join() { # count
    local n=$1 inputs=("${tracks[@]:0:$1}") filter="" i
    measure "$join" --overwrite -o "$work/sw_audio.wma" "${inputs[@]}"
    local sw_s=$seconds sw_kb=$peak_kb
    for i in $(seq 0 $((n - 1))); do filter+="[$i:a]"; done
    filter+="concat=n=$n:v=0:a=1,aresample=44100,aformat=channel_layouts=stereo[a]"
    mapfile -d '' args < <(ffmpeg_inputs "${inputs[@]}")
    measure "${ff[@]}" "${args[@]}" -filter_complex "$filter" -map "[a]" -c:a wmav2 -b:a 128k -ar 44100 -ac 2 \
        "$work/ff_audio.wma"
    report "audio join, $n one-minute tracks" "$sw_s" "$sw_kb" "$seconds" "$peak_kb"
}

# --- video: default WMV profile (WMV 8 320x240 25 fps 704 Kbps + WMA 8 64 Kbps 44.1 kHz stereo)
video_join() {
    local n=${#clips[@]} filter="" i
    measure "$join" --overwrite -o "$work/sw_video.wmv" "${clips[@]}"
    local sw_s=$seconds sw_kb=$peak_kb
    for i in $(seq 0 $((n - 1))); do
        filter+="[$i:v]scale=320:240:force_original_aspect_ratio=decrease,pad=320:240:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25[v$i];"
        filter+="[$i:a]aresample=44100,aformat=channel_layouts=stereo[a$i];"
    done
    for i in $(seq 0 $((n - 1))); do filter+="[v$i][a$i]"; done
    filter+="concat=n=$n:v=1:a=1[v][a]"
    mapfile -d '' args < <(ffmpeg_inputs "${clips[@]}")
    measure "${ff[@]}" "${args[@]}" -filter_complex "$filter" -map "[v]" -map "[a]" -c:v wmv2 -b:v 704k \
        -c:a wmav2 -b:a 64k -ar 44100 -ac 2 "$work/ff_video.wmv"
    report "video join, 6 twenty-second clips" "$sw_s" "$sw_kb" "$seconds" "$peak_kb"
}

echo "Joining ..."
audio_join 5
audio_join 20
video_join

echo
printf '%-34s %11s %11s %6s %12s %12s\n' "task" "splicewell" "ffmpeg" "ratio" "sw peak" "ff peak"
printf '%s\n' "${results[@]}"
echo
echo "ratio = splicewell time / ffmpeg time (goal: 1.0 or less); peak = maximum resident set size"
