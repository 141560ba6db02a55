#!/usr/bin/env bash
# Installs what Splicewell and its tests need, builds everything and runs the whole test suite.
source "$(cd "$(dirname "$0")" && pwd)/scripts_common.sh"

# Tests make their media fixtures with ffmpeg and check outputs with ffprobe and mediainfo;
# the smoke tests run the real program under Xvfb (xdotool types, xclip reads the clipboard);
# gst-discoverer-1.0 (GStreamer with its usual plugins) plays the outputs as a second player;
# the desktop test validates what gets installed; the translation tests run lupdate and lrelease;
# chattr (e2fsprogs) locks an old output so that the new one cannot take its place.
TEST_PACKAGES=(ffmpeg mediainfo gstreamer1.0-plugins-base-apps gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav xvfb xauth x11-utils xdotool xclip imagemagick
  desktop-file-utils appstream shared-mime-info libglib2.0-bin groff-base qt6-l10n-tools e2fsprogs)

install_packages "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_splicewell
cd "$BUILD_DIR"
ctest --output-on-failure -j 2 "$@"
