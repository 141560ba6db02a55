#!/usr/bin/env bash
# How much the seams of a parallel AAC join cost: splicewell-join encodes an AAC output in
# segments of about 40 s side by side, each encoder started 6 s early, and joins their packets.
# The baseline is one encoder running through the same sound: the ffmpeg program with the same
# AAC encoder and bit rate. Both are decoded and compared with the source, sample for sample,
# with FFmpeg's signal-to-distortion measure (asdr): over the second after each seam, where a
# fresh encoder could code worse or a cut could click, and over the whole file. A seam at the
# codec's noise level gives the same figures as the baseline within a fraction of a decibel; a
# lost or doubled frame would drop the seam's figure to about 0 dB.
#
# usage: bench/seam_noise.sh [BUILD_DIR]     (default: build)
# Workload: three 31 s items of tones, a gliding tone, noise and bursts of noise (a transient every
# 0.37 s), 44.1 kHz stereo, joined with each AAC profile.
set -euo pipefail

build_dir=${1:-build}
join="$build_dir/bin/splicewell-join"
[[ -x $join ]] || { echo "no $join; build the splicewell-join target first" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "ffmpeg is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -nostdin -y -v error)
rate=44100

items=()
for i in 1 2 3; do
    left="0.3*sin(2*PI*$((300 + 70 * i))*t)+0.2*sin(2*PI*(1200+200*sin(3*t))*t)+0.15*(2*random(0)-1)*lt(mod(t\\,0.37)\\,0.05)+0.05*(2*random(1)-1)"
    right="0.3*sin(2*PI*$((500 + 30 * i))*t)+0.1*(2*random(2)-1)"
    "${ff[@]}" -f lavfi -i "aevalsrc=$left|$right:s=$rate:d=31" -c:a pcm_s16le "$work/item$i.wav"
    items+=("$work/item$i.wav")
done
"${ff[@]}" -i "${items[0]}" -i "${items[1]}" -i "${items[2]}" -filter_complex "concat=n=3:v=0:a=1" -c:a pcm_s16le "$work/source.wav"

# Signal-to-distortion ratio of FILE against the source over samples [FROM, TO), in dB, the mean
# of the two channels.
sdr() { # FILE FROM TO
    ffmpeg -nostdin -v info -i "$work/source.wav" -i "$1" -filter_complex \
        "[0:a]atrim=start_sample=$2:end_sample=$3[a];[1:a]atrim=start_sample=$2:end_sample=$3[b];[a][b]asdr" \
        -f null - 2>&1 | awk '/SDR ch[0-9]+:/ { s += $(NF - 1); n++ } END { if (n) printf "%.2f", s / n; else print "?" }'
}

# Where the segments begin: every 40 s, rounded up to a whole AAC frame (1024 samples).
segment=$(( (40 * rate + 1023) / 1024 * 1024 ))
total=$(( 93 * rate ))
seams=()
for ((at = segment; at < total; at += segment)); do seams+=("$at"); done

printf '%-52s %-8s %s\n' "profile" "" "SDR in dB: the second after each seam, then the whole file"
for entry in "AAC in M4A (Stereo, 44.1 kHz, 128 Kbps)|128k|m4a" "AAC in M4A (Stereo, 44.1 kHz, 256 Kbps)|256k|m4a" \
            "Audiobook in M4B (AAC, Stereo, 44.1 kHz, 64 Kbps)|64k|m4b"; do
    IFS="|" read -r profile bitrate extension <<<"$entry"
    "$join" --threads 2 --overwrite --profile "$profile" -o "$work/split.$extension" "${items[@]}" >/dev/null 2>"$work/join.log" \
        || { cat "$work/join.log" >&2; exit 1; }
    "${ff[@]}" -i "$work/source.wav" -c:a aac -b:a "$bitrate" -f mp4 "$work/baseline.$extension"
    for name in split baseline; do
        line=""
        for at in "${seams[@]}"; do line+="$(sdr "$work/$name.$extension" "$at" $((at + rate)))  "; done
        line+="whole $(sdr "$work/$name.$extension" 0 "$total")"
        label=$([[ $name == split ]] && echo "splicewell" || echo "ffmpeg, one encoder")
        printf '%-52s %-20s %s\n' "$([[ $name == split ]] && echo "$profile")" "$label" "$line"
    done
done
