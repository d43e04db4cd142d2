#!/usr/bin/env bash
# Builds with the benchmarks into build-bench/ (or $IXA_BENCH_DIR) and runs
# them; arguments go to every benchmark executable (e.g. --benchmark_filter=...).
# Not part of the tests. Each benchmark measures the program and its reference
# in the same run, the program with the trace it has by default; the run ends
# with one line per benchmark: the program's figure, the reference's and
# their ratio.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IXA_BENCH_DIR:-$root/build-bench}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DIXA_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${IXA_BUILD_JOBS:-4}" --target benchmarks
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
status=0
for bench in "$build"/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_out="$results/$(basename "$bench").json" --benchmark_out_format=json "$@" || status=1
done
python3 - "$results" <<'PY'
import json, pathlib, sys

# One line per benchmark: its headline (a time, beside the reference's time,
# with the benchmark's own ratio), then any further figure that has a
# reference too (peak memory, file size), with program over reference.
print()
print(f"{'benchmark':<56} {'program':>14} {'reference':>14} {'ratio':>8}")
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    # An executable whose benchmarks the filter left out writes an empty file.
    text = path.read_text()
    if not text.strip():
        continue
    for run in json.loads(text).get("benchmarks", []):
        if "ratio" not in run:
            continue
        name = f"{path.stem[len('bench_'):]}: {run['name']}"
        pairs = [k[len("program_"):] for k in run if k.startswith("program_") and "reference_" + k[8:] in run]
        pairs.sort(key=lambda unit: unit not in ("us", "ms", "s"))
        for i, unit in enumerate(pairs):
            program, reference = run["program_" + unit], run["reference_" + unit]
            ratio = run["ratio"] if i == 0 else program / reference
            label = name if i == 0 else f"  {unit}"
            shown = unit.split("_")[-1]
            print(f"{label:<56} {program:>11.4g} {shown:<2} {reference:>11.4g} {shown:<2} {ratio:>8.3f}")
PY
exit $status
