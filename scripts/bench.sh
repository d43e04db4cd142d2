#!/usr/bin/env bash
# Builds the benchmarks (IXA_BENCH) and runs every one; not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IXA_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${IXA_BUILD_TYPE:-RelWithDebInfo}" -DIXA_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${IXA_JOBS:-4}"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b" "$@"
done
