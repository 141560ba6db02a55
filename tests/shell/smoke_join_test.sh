#!/usr/bin/env bash
# A whole join done as a person would, in the real program under an X server of its own (Xvfb):
# two files added with "Add File(s)", F5, the output file chosen in "Choose Output Settings",
# "Join Files", and the finished Join Wizard saved as a screenshot into the build folder. The output must decode
# with every sample of both inputs. Every step waits for what it needs (a window shown, the
# typed name in the dialog's field, the item in the list), never for a fixed time.
set -euo pipefail
binary="$1"
build_dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xauth xdpyinfo mcookie xdotool xclip xwininfo import ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
# shellcheck source=smoke_helpers.sh
source "$here/smoke_helpers.sh"

work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; stop_display; rm -rf "$work"; }
trap cleanup EXIT
start_display "$work" || { echo "no X server could be started"; exit 1; }
fail() { echo "FAIL: $*"; import -window root "$build_dir/smoke_join_failure.png" 2>/dev/null || true; exit 1; }

for name in first second; do
  ffmpeg -y -nostdin -loglevel error -f lavfi -i "sine=frequency=440:duration=3" -c:a wmav2 -b:a 128k "$work/$name.wma"
done

export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/Corvane/Splicewell"
printf '[Splashscreen]\r\nDoNotShowAtStartup=1\r\n[NewList]\r\nDoNotAskMeAgain=1\r\nListType=WMA\r\n[Tips]\r\nShowAtStartup=0\r\n' \
  > "$XDG_DATA_HOME/Corvane/Splicewell/Settings.ini"
unset QT_QPA_PLATFORM

"$binary" &
pid=$!
main="$(wait_window '^Splicewell - \(Untitled List\)$')" || fail "main window"

count=0
for name in first second; do
  focus "$main" || fail "focus on the main window"
  xdotool key --clearmodifiers ctrl+f
  dialog="$(wait_window '^Add File\(s\)$')" || fail "Add File(s) dialog"
  enter_file_name "$dialog" "$work/$name.wma" || fail "typing $name.wma into Add File(s)"
  count=$((count + 1))
  wait_items "$main" "$count" || fail "$name.wma is not in the list"
done

focus "$main" || fail "focus on the main window"
xdotool key --clearmodifiers F5
settings="$(wait_window '^Choose Output Settings$')" || fail "Choose Output Settings"
focus "$settings" || fail "focus on Choose Output Settings"
# Tab to the output location's "..." button (past "Even out loudness") and press it.
xdotool key --clearmodifiers Tab Tab Tab Tab space
save="$(wait_window '^Create Output File$')" || fail "Create Output File dialog"
enter_file_name "$save" "$work/joined.wma" || fail "typing the output file into Create Output File"
focus "$settings" || fail "focus on Choose Output Settings"
xdotool key --clearmodifiers alt+j

wizard="$(wait_window '^Join Wizard')" || fail "Join Wizard"
finished() { [ "$(xdotool getwindowname "$wizard" 2>/dev/null)" = "Join Wizard" ] && [ -s "$work/joined.wma" ]; }
wait_until finished || fail "the join did not finish"
wait_until window_viewable "$wizard" || fail "the finished Join Wizard is not shown"
import -window "$wizard" "$build_dir/smoke_join_wizard.png"
echo "screenshot: $build_dir/smoke_join_wizard.png"

# Every decoded sample of both inputs is in the output, in one piece.
samples() { ffmpeg -v error -nostdin -i "$1" -f s16le -ac 1 -ar 44100 - | wc -c; }
expected=$(( $(samples "$work/first.wma") + $(samples "$work/second.wma") ))
actual="$(samples "$work/joined.wma")"
codec="$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$work/joined.wma")"
awk -v a="$actual" -v e="$expected" 'BEGIN { d = a - e; if (d < 0) d = -d; exit !(d <= 4096) }' \
  || fail "joined output has $actual bytes of samples, expected $expected"
[ "$codec" = "wmav2" ] || fail "joined codec $codec"

focus "$wizard" || fail "focus on the Join Wizard"
xdotool key --clearmodifiers alt+c   # "&Close"
wait_until window_gone "$wizard" || fail "the Join Wizard did not close"
focus "$main" || fail "focus on the main window"
# The list has unsaved changes (its title says so): Exit asks to save it first; No ends.
wait_until eval '[ "$(xdotool getwindowname "$main" 2>/dev/null)" = "*Splicewell - (Untitled List)" ]' \
  || fail "the title does not show the unsaved list"
xdotool key --clearmodifiers ctrl+e
question="$(wait_window '^Splicewell$')" || fail "no question to save the list"
focus "$question" || fail "focus on the question"
xdotool key --clearmodifiers alt+n
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_until ended || fail "splicewell did not end"
wait "$pid" || fail "splicewell exited with an error"
pid=""
echo "1 passed, 0 failed"
