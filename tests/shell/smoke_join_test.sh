#!/usr/bin/env bash
# A whole join done as a person would, in the real program under Xvfb: two files added with
# "Add File(s)", F5, the output file chosen in "Choose Output Settings", "Join Files", and the
# finished Join Wizard saved as a screenshot into the build folder. The output must decode
# with every sample of both inputs.
set -euo pipefail
binary="$1"
build_dir="$2"

if [ -z "${SMOKE_INNER:-}" ]; then
  export SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; import -window root "$build_dir/smoke_join_failure.png" 2>/dev/null || true; exit 1; }

for name in first second; do
  ffmpeg -y -nostdin -loglevel error -f lavfi -i "sine=frequency=440:duration=3" -c:a wmav2 -b:a 128k "$work/$name.wma"
done

export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/Corvane/Splicewell"
printf '[Splashscreen]\r\nDoNotShowAtStartup=1\r\n[NewList]\r\nDoNotAskMeAgain=1\r\nListType=WMA\r\n[Tips]\r\nShowAtStartup=0\r\n' \
  > "$XDG_DATA_HOME/Corvane/Splicewell/Settings.ini"
unset QT_QPA_PLATFORM

# Waits for a visible window whose title matches, prints its id.
wait_window() {
  local pattern="$1" id=""
  for _ in $(seq 1 100); do
    id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.2; }

"$binary" &
pid=$!
main="$(wait_window '^Splicewell - \(Untitled List\)$')" || fail "main window"

for name in first second; do
  focus "$main"
  xdotool key ctrl+f
  dialog="$(wait_window '^Add File\(s\)$')" || fail "Add File(s) dialog"
  focus "$dialog"
  xdotool type --delay 5 "$work/$name.wma"
  xdotool key Return
  sleep 1
done

focus "$main"
xdotool key F5
settings="$(wait_window '^Choose Output Settings$')" || fail "Choose Output Settings"
focus "$settings"
# Tab to the output location's "..." button and press it.
xdotool key Tab Tab Tab space
save="$(wait_window '^Create Output File$')" || fail "Create Output File dialog"
focus "$save"
xdotool type --delay 5 "$work/joined.wma"
xdotool key Return
sleep 1
focus "$settings"
xdotool key alt+j

wizard="$(wait_window '^Join Wizard')" || fail "Join Wizard"
finished=""
for _ in $(seq 1 300); do
  title="$(xdotool getwindowname "$wizard" 2>/dev/null || true)"
  if [ "$title" = "Join Wizard" ] && [ -s "$work/joined.wma" ]; then
    finished=1
    break
  fi
  sleep 0.1
done
[ -n "$finished" ] || fail "the join did not finish"
sleep 1.5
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

focus "$wizard"
xdotool key alt+c   # "&Close"
sleep 0.5
focus "$main"
xdotool key ctrl+e
for _ in $(seq 1 50); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || fail "splicewell exited with an error"
    pid=""
    echo "1 passed, 0 failed"
    exit 0
  fi
  sleep 0.2
done
fail "splicewell did not end"
