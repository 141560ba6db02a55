#!/usr/bin/env bash
# Starts the real splicewell binary under an X server of its own (Xvfb), waits for its main
# window, saves a screenshot into the build folder and ends the program through "&Exit" (Ctrl+E).
set -euo pipefail
binary="$1"
build_dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb xauth xdpyinfo mcookie xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
# shellcheck source=smoke_helpers.sh
source "$here/smoke_helpers.sh"

work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; stop_display; rm -rf "$work"; }
trap cleanup EXIT
start_display "$work" || { echo "no X server could be started"; exit 1; }

export XDG_DATA_HOME="$work/data"
settings="$XDG_DATA_HOME/Corvane/Splicewell"
mkdir -p "$settings"
# Splash shown (it goes after 2 s), a WMA list made at once, no tips.
printf '[Splashscreen]\r\nDoNotShowAtStartup=0\r\n[NewList]\r\nDoNotAskMeAgain=1\r\nListType=WMA\r\n[Tips]\r\nShowAtStartup=0\r\n' \
  > "$settings/Settings.ini"
unset QT_QPA_PLATFORM

"$binary" &
pid=$!

window="$(wait_window '^Splicewell - \(Untitled List\)$')" || { echo "the main window did not appear"; exit 1; }
wait_until window_viewable "$window" || { echo "the main window is not shown"; exit 1; }
import -window "$window" "$build_dir/smoke_main_window.png"
echo "screenshot: $build_dir/smoke_main_window.png"

focus "$window" || { echo "the main window did not get the keyboard"; exit 1; }
xdotool key --clearmodifiers ctrl+e
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_until ended || { echo "splicewell did not end after Ctrl+E"; exit 1; }
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "splicewell exited with $status"; exit 1; }
echo "1 passed, 0 failed"
