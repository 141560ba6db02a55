#!/usr/bin/env bash
# Installs what Splicewell needs, builds it and starts it.
source "$(cd "$(dirname "$0")" && pwd)/scripts_common.sh"

install_packages "${RUNTIME_PACKAGES[@]}"
build_splicewell

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: Splicewell is a desktop program and needs one."
  echo "Without a display, use the command-line tool instead, for example:"
  echo "  $BUILD_DIR/bin/splicewell-join --check --type WMA a.mp3 b.wma"
  echo "  $BUILD_DIR/bin/splicewell-join -o joined.wma a.mp3 b.wma"
  exit 1
fi
exec "$BUILD_DIR/bin/splicewell" "$@"
