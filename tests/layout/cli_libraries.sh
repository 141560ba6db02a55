#!/bin/sh
# The command-line tool runs where no window system is installed: it must not load Qt's
# Gui, Widgets or D-Bus libraries, directly or through another library (FFmpeg's own hardware
# decoding libraries may still pull in X11; that is theirs).
set -u
tool="$1/bin/splicewell-join"
[ -x "$tool" ] || { echo "not built: $tool"; exit 1; }
libraries=$(ldd "$tool") || { echo "ldd failed on $tool"; exit 1; }
echo "$libraries" | grep -q 'libQt6Core' || { echo "ldd shows no Qt Core at all: $libraries"; exit 1; }
found=$(echo "$libraries" | grep -E 'libQt6(Gui|Widgets|DBus|Svg)' || true)
if [ -n "$found" ]; then
  echo "splicewell-join loads window-system libraries:"
  echo "$found"
  exit 1
fi
echo "splicewell-join loads Qt Core only"
