#!/usr/bin/env bash
# Runs every benchmark binary of one build folder once, each case for a short minimum time, so
# that a benchmark (or the product code it drives) that corrupts memory, leaks under LSan or
# crashes at exit fails the run. Meant for a sanitizer build configured with
# -DORVANE_BUILD_BENCHMARKS=ON; the figures of such a run mean nothing.
#   scripts/run-benchmarks-once.sh BUILD_DIR [MIN_TIME_SECONDS]
set -euo pipefail
# An absolute folder: each benchmark runs from its own folder.
build_dir=$(cd "$1" && pwd)
min_time=${2:-0.01}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ ! -d "$build_dir/bench" ]; then
  echo "no benchmarks in $build_dir (configure it with -DORVANE_BUILD_BENCHMARKS=ON)" >&2
  exit 2
fi
wrap=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  wrap=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
mapfile -t binaries < <(find "$build_dir/bench" -type f -perm -u+x ! -name '*.so*' ! -path '*/CMakeFiles/*' | sort)
failed=()
for binary in "${binaries[@]}"; do
  echo "== $binary"
  if ! (cd "$(dirname "$binary")" && "${wrap[@]}" "$binary" --benchmark_min_time="$min_time" >/dev/null); then
    failed+=("$binary")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  printf 'benchmark failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "${#binaries[@]} benchmark binaries ran once"
