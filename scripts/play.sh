#!/usr/bin/env bash
# Starts the game: in a window when a display is available, headless otherwise.
set -euo pipefail
exe=$1; shift || true
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "play: no display found; running headless for 300 frames."
echo "play: to run headless by hand: $exe --headless [--frames N]"
exec "$exe" --headless --frames 300 "$@"
