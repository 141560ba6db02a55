#!/usr/bin/env bash
# Join speed and memory of splicewell-join, with one encoder and with one per core, against the
# ffmpeg program doing the same work (decode every input, lay them end to end, encode with the
# same codecs, bit rates, sample rate, picture size and frame rate) on the same machine in the
# same run. The three take turns, round after round, and the medians are compared.
#
# usage: bench/join_bench.sh [BUILD_DIR]     (default: build; ROUNDS=3 in the environment)
# Workload: 20 tracks of 180 s (MP3, WMA, WAV at 22.05/44.1/48 kHz, one hour) joined with the
# default WMA profile, 8 clips of 30 s at 640x480 (WMV and MPEG-1) joined with the default
# WMV profile (320x240), and 3 clips of 8 s at 1920x1080 (MPEG-1) joined at their own size (a key
# frame every second, as splicewell writes 1080p; ffmpeg is given the same).
# Prints the medians, the ratios to ffmpeg, the speed-up from one encoder to all cores, and peak
# memory.
# Third: the audio join with its loudness evened out (--loudness -16), which measures every track
# while the files are checked, against the same join without, both with one encoder per core,
# taking turns; prints the medians and what the measuring adds (goal on 2 cores: at most 15%).
# Fourth ("formats"): today's formats against ffmpeg with the same encoder and settings: the 20
# tracks as an M4B audiobook (AAC 64 Kbps, encoded in segments side by side) and as MP3 (LAME VBR
# -V2, one encoder with the decoding on a thread of its own), the 8 clips as H.264 in MP4 (CRF 21, veryfast, the
# first clip's 640x480 at 25 fps, AAC 160 Kbps); goal on 2 cores: at most 0.6 of ffmpeg's time.
# VARIANTS="audio video hd loudness formats" in the environment picks the workloads (default: all).
set -euo pipefail

build_dir=${1:-build}
rounds=${ROUNDS:-3}
variants=${VARIANTS:-audio video hd loudness formats}
wants() { [[ " $variants " == *" $1 "* ]]; }
join="$build_dir/bin/splicewell-join"
[[ -x $join ]] || { echo "no $join; build the splicewell-join target first" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 1; }
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -nostdin -y -v error)

echo "Making the workload in $work ..."
tracks=()
rates=(44100 48000 22050 44100)
for i in $(seq 1 20); do
    rate=${rates[$((i % 4))]}
    src="sine=frequency=$((200 + 37 * i)):sample_rate=$rate:duration=180"
    case $((i % 3)) in
        0) file="$work/track$i.mp3"; "${ff[@]}" -f lavfi -i "$src" -ac 2 -c:a libmp3lame -b:a 160k "$file" ;;
        1) file="$work/track$i.wma"; "${ff[@]}" -f lavfi -i "$src" -ac 2 -c:a wmav2 -b:a 128k "$file" ;;
        2) file="$work/track$i.wav"; "${ff[@]}" -f lavfi -i "$src" -ac 2 -c:a pcm_s16le "$file" ;;
    esac
    tracks+=("$file")
done

clips=()
{ wants video || wants formats; } && for i in $(seq 1 8); do
    video="testsrc2=size=640x480:rate=$((i % 2 ? 25 : 30)):duration=30"
    audio="sine=frequency=$((300 + 50 * i)):sample_rate=44100:duration=30"
    if ((i % 2)); then
        file="$work/clip$i.wmv"
        "${ff[@]}" -f lavfi -i "$video" -f lavfi -i "$audio" -c:v wmv2 -b:v 1500k -c:a wmav2 -b:a 128k "$file"
    else
        file="$work/clip$i.mpg"
        "${ff[@]}" -f lavfi -i "$video" -f lavfi -i "$audio" -c:v mpeg1video -b:v 3000k -c:a mp2 -b:a 192k -f mpeg "$file"
    fi
    clips+=("$file")
done

# Where video users live: three 8-second 1920x1080 MPEG-1 clips joined at their own size (a
# profile whose picture is "same as the first item", WMV 8 at 4 Mbps, key frame every 5 s).
hd=()
wants hd && for i in 1 2 3; do
    file="$work/hd$i.mpg"
    "${ff[@]}" -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=8" \
        -f lavfi -i "sine=frequency=$((300 + 50 * i)):sample_rate=44100:duration=8" \
        -c:v mpeg1video -b:v 12000k -c:a mp2 -b:a 192k -f mpeg "$file"
    hd+=("$file")
done
cat >"$work/hd.prx" <<'PRX'
<profile version="589824" storageformat="1" name="HD, same size as the first item" description="">
  <streamconfig majortype="{73647561-0000-0010-8000-00AA00389B71}" streamnumber="1" streamname="Audio Stream"
                inputname="Audio409" bitrate="128016" bufferwindow="-1" reliabletransport="0" decodercomplexity="" rfc1766langid="en-us">
    <wmmediatype subtype="{00000161-0000-0010-8000-00AA00389B71}" bfixedsizesamples="1" btemporalcompression="0" lsamplesize="5945">
      <waveformatex wFormatTag="353" nChannels="2" nSamplesPerSec="44100" nAvgBytesPerSec="16000" nBlockAlign="5945"
                    wBitsPerSample="16" codecdata="008800000F0000000000"/>
    </wmmediatype>
  </streamconfig>
  <streamconfig majortype="{73646976-0000-0010-8000-00AA00389B71}" streamnumber="2" streamname="Video Stream"
                inputname="Video409" bitrate="4000000" bufferwindow="5000" reliabletransport="0" decodercomplexity="AU" rfc1766langid="en-us">
    <videomediaprops maxkeyframespacing="50000000" quality="75"/>
    <wmmediatype subtype="{32564D57-0000-0010-8000-00AA00389B71}" bfixedsizesamples="0" btemporalcompression="1" lsamplesize="0">
      <videoinfoheader dwbitrate="4000000" dwbiterrorrate="0" avgtimeperframe="400000">
        <rcsource left="0" top="0" right="0" bottom="0"/>
        <rctarget left="0" top="0" right="0" bottom="0"/>
        <bitmapinfoheader biwidth="0" biheight="0" biplanes="1" bibitcount="24" bicompression="WMV2"
                          bisizeimage="0" bixpelspermeter="0" biypelspermeter="0" biclrused="0" biclrimportant="0"/>
      </videoinfoheader>
    </wmmediatype>
  </streamconfig>
</profile>
PRX

# runs a command under /usr/bin/time; sets $seconds and $peak_kb
measure() {
    local log="$work/time.log"
    /usr/bin/time -v -o "$log" "$@" >/dev/null 2>"$work/stderr.log" || { cat "$work/stderr.log" >&2; exit 1; }
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
        n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$log")
    peak_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
    cpu_seconds=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$log")
}

ffmpeg_inputs() { for f in "$@"; do printf -- '-i\0%s\0' "$f"; done; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
larger() { echo $(( $1 > $2 ? $1 : $2 )); }

# The three runs of one workload take turns, round after round.
compare() { # name, output, inputs...   (ffmpeg's arguments in the array ff_args)
    local name=$1 out=$2
    shift 2
    local one=() all=() ref=() one_cpu=() one_kb=0 all_kb=0 ref_kb=0 round
    for round in $(seq 1 "$rounds"); do
        measure "${ff[@]}" "${ff_args[@]}"
        ref+=("$seconds"); ref_kb=$(larger "$ref_kb" "$peak_kb")
        measure "$join" --threads 1 --overwrite -o "$out" "$@"
        one+=("$seconds"); one_kb=$(larger "$one_kb" "$peak_kb"); one_cpu+=("$cpu_seconds")
        measure "$join" --threads auto --overwrite -o "$out" "$@"
        all+=("$seconds"); all_kb=$(larger "$all_kb" "$peak_kb")
        echo "  $name, round $round: ffmpeg ${ref[-1]} s, 1 encoder ${one[-1]} s, $cores encoders ${all[-1]} s"
    done
    local r o a w
    r=$(median "${ref[@]}"); o=$(median "${one[@]}"); a=$(median "${all[@]}"); w=$(median "${one_cpu[@]}")
    results+=("$(awk -v n="$name" -v r="$r" -v o="$o" -v a="$a" -v w="$w" -v c="$cores" -v rk="$ref_kb" -v ok="$one_kb" -v ak="$all_kb" 'BEGIN {
        printf "%-28s %8.2f s %8.2f s %8.2f s %6.2f %6.2f %6.2fx %8.2f s %6.2fx %8d kB %8d kB %8d kB",
            n, r, o, a, o / r, a / r, o / a, w, w / a, rk, ok, ak }')")
}

# ffmpeg's filter graphs: the 20 tracks laid end to end as 44.1 kHz stereo; the 8 clips fitted
# into WIDTH x HEIGHT at 25 fps (letterboxed), their sound as 44.1 kHz stereo, laid end to end.
tracks_filter() {
    local i filter=""
    for i in $(seq 0 19); do filter+="[$i:a]"; done
    echo "${filter}concat=n=20:v=0:a=1,aresample=44100,aformat=channel_layouts=stereo[a]"
}
clips_filter() { # WIDTH HEIGHT
    local w=$1 h=$2 i filter=""
    for i in $(seq 0 7); do
        filter+="[$i:v]scale=$w:$h:force_original_aspect_ratio=decrease,pad=$w:$h:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25[v$i];"
        filter+="[$i:a]aresample=44100,aformat=channel_layouts=stereo[a$i];"
    done
    for i in $(seq 0 7); do filter+="[v$i][a$i]"; done
    echo "${filter}concat=n=8:v=1:a=1[v][a]"
}

results=()
echo "Joining, $rounds rounds, $cores cores ..."

# --- audio: default WMA profile (WMA 8, 128 Kbps, 44.1 kHz stereo)
if wants audio; then
filter=$(tracks_filter)
mapfile -d '' inputs < <(ffmpeg_inputs "${tracks[@]}")
ff_args=("${inputs[@]}" -filter_complex "$filter" -map "[a]" -c:a wmav2 -b:a 128k -ar 44100 -ac 2 "$work/ff_audio.wma")
compare "audio, 20 x 180 s" "$work/sw_audio.wma" "${tracks[@]}"
fi

# --- video: default WMV profile (WMV 8 320x240 25 fps 704 Kbps + WMA 8 64 Kbps 44.1 kHz stereo)
if wants video; then
filter=$(clips_filter 320 240)
mapfile -d '' inputs < <(ffmpeg_inputs "${clips[@]}")
ff_args=("${inputs[@]}" -filter_complex "$filter" -map "[v]" -map "[a]" -c:v wmv2 -b:v 704k -c:a wmav2 -b:a 64k
         -ar 44100 -ac 2 "$work/ff_video.wmv")
compare "video, 8 x 30 s 640x480" "$work/sw_video.wmv" "${clips[@]}"
fi

# --- loudness: the audio join evened out to -16 LUFS against the same join as it is. Each run is
# a process of its own, so nothing measured in one is remembered in the next.
loudness_line=""
if wants loudness; then
    plain=() evened=()
    for round in $(seq 1 "$rounds"); do
        measure "$join" --threads auto --overwrite -o "$work/sw_plain.wma" "${tracks[@]}"
        plain+=("$seconds")
        measure "$join" --threads auto --loudness -16 --overwrite -o "$work/sw_evened.wma" "${tracks[@]}"
        evened+=("$seconds")
        echo "  loudness, round $round: as it is ${plain[-1]} s, evened out ${evened[-1]} s"
    done
    loudness_line=$(awk -v p="$(median "${plain[@]}")" -v e="$(median "${evened[@]}")" -v c="$cores" -v n="$rounds" 'BEGIN {
        printf "audio, 20 x 180 s, %d encoders, median of %d: as it is %.2f s, --loudness -16 %.2f s, measuring adds %.1f%% (goal on 2 cores: at most 15%%)",
            c, n, p, e, 100 * (e - p) / p }')
fi

# --- 1080p at its own size: WMV 8 4 Mbps 1920x1080 25 fps + WMA 8 128 Kbps 44.1 kHz stereo
if wants hd; then
mapfile -d '' inputs < <(ffmpeg_inputs "${hd[@]}")
ff_args=("${inputs[@]}" -filter_complex "[0:v][0:a][1:v][1:a][2:v][2:a]concat=n=3:v=1:a=1[v][a]" -map "[v]" -map "[a]"
         -c:v wmv2 -b:v 4000k -g 25 -c:a wmav2 -b:a 128k -ar 44100 -ac 2 "$work/ff_hd.wmv")
compare "video, 3 x 8 s 1920x1080" "$work/sw_hd.wmv" --custom-profile "$work/hd.prx" "${hd[@]}"
fi

# --- today's formats: AAC is split among the encoders; LAME and x264 (which has threads of its
# own) are one encoder whatever --threads says
if wants formats; then
filter=$(tracks_filter)
mapfile -d '' inputs < <(ffmpeg_inputs "${tracks[@]}")
ff_args=("${inputs[@]}" -filter_complex "$filter" -map "[a]" -c:a aac -b:a 64k -ar 44100 -ac 2 -f ipod "$work/ff_book.m4b")
compare "M4B, 20 x 180 s" "$work/sw_book.m4b" "${tracks[@]}"
ff_args=("${inputs[@]}" -filter_complex "$filter" -map "[a]" -c:a libmp3lame -q:a 2 -ar 44100 -ac 2 "$work/ff_mix.mp3")
compare "MP3 VBR, 20 x 180 s" "$work/sw_mix.mp3" "${tracks[@]}"
filter=$(clips_filter 640 480)
mapfile -d '' inputs < <(ffmpeg_inputs "${clips[@]}")
ff_args=("${inputs[@]}" -filter_complex "$filter" -map "[v]" -map "[a]" -c:v libx264 -crf 21 -preset veryfast -bf 0 -g 125
         -c:a aac -b:a 160k -ar 44100 -ac 2 -movflags +faststart "$work/ff_clips.mp4")
compare "MP4 H.264, 8 x 30 s" "$work/sw_clips.mp4" "${clips[@]}"
fi

echo
if ((${#results[@]})); then
printf '%-28s %10s %10s %10s %6s %6s %7s %10s %7s %11s %11s %11s\n' "median of $rounds" "ffmpeg" "1 encoder" "$cores enc." \
    "1/ff" "$cores/ff" "speedup" "1 enc cpu" "vs cpu" "ff peak" "1 peak" "$cores peak"
printf '%s\n' "${results[@]}"
echo
echo "1/ff, $cores/ff: splicewell's time over ffmpeg's (goal on 2 cores: $cores/ff at most 0.40, 1080p 0.50; today's formats 0.60)"
echo "speedup: 1 encoder's time over $cores encoders' (goal on 2 cores: at least 1.5x)"
echo "1 enc cpu: processor time (user + system) of the 1-encoder run, which already decodes on a thread of"
echo "  its own beside the encoder; vs cpu: that time over $cores encoders' wall time, the speed-up over doing"
echo "  the whole join on one core"
echo "peak: maximum resident set size over the rounds (goal: at most 150 MB at 2 encoders, 250 MB at 1080p)"
fi
[[ -z $loudness_line ]] || { echo; echo "$loudness_line"; }
