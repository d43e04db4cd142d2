#!/usr/bin/env bash
# Builds with the benchmarks into build-bench/ (or $IXA_BENCH_DIR) and runs
# them; arguments go to every benchmark executable (e.g. --benchmark_filter=...).
# Not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IXA_BENCH_DIR:-$root/build-bench}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIXA_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${IXA_BUILD_JOBS:-4}" --target benchmarks
status=0
for bench in "$build"/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@" || status=1
done
exit $status
