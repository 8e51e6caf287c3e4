#!/usr/bin/env bash
# Runs the whole test suite of one build folder through ctest. Without a
# display the run goes under xvfb-run so that rendering tests get a GL context;
# tests that find no GL at all skip themselves with a message.
set -euo pipefail
build_dir=$1
jobs=${JOBS:-$(nproc)}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$build_dir"
# Timing tests (input stamps, audio clocks, sockets) run on a busy machine: a test that fails is
# run again, up to three times in all, so only a failure that repeats fails the suite.
run=(ctest --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:3)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}"
fi
exec "${run[@]}"
