#!/usr/bin/env bash
# Builds with the benchmarks into build-bench/ (or $IXA_BENCH_DIR) and runs
# them; arguments go to every benchmark executable (e.g. --benchmark_filter=...).
# Not part of the tests. Each benchmark measures the program and its reference
# in the same run, the program with the trace it has by default; the run ends
# with one line per benchmark: the program's figure, the reference's, their
# ratio and, where the benchmark runs pairs, the spread of the pairs' ratios
# with whether the program is ahead, level or behind;
# then the program against any further reference.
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
# reference too (a part of the time such as one log ring, pages, peak memory,
# file size), with program over reference; each figure is followed by its
# further references ("reference_<name>_<unit>", program over it, and it
# over the reference).
# Where a benchmark runs pairs of program and reference, its ratio is the
# median of the pairs' ratios and the spread their quartiles (the interquartile
# range), then their lowest and highest; the program is ahead where three
# quarters of the pairs are below 1, behind where three quarters are above 1,
# level otherwise.
print()
print(f"{'benchmark':<60} {'program':>17} {'reference':>17} {'ratio':>8}  spread: IQR (min-max)")
def line(label, program, reference, unit, ratio, spread=""):
    shown = unit.split("_")[-1]
    print(f"{label:<60} {program:>11.4g} {shown:<5} {reference:>11.4g} {shown:<5} {ratio:>8.3f}  {spread}".rstrip())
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
            if i > 0:
                line(f"  {unit}", program, reference, unit, program / reference)
            else:
                spread = ""
                if all(f"ratio_{k}" in run for k in ("q1", "q3", "min", "max")):
                    low, high = run["ratio_q1"], run["ratio_q3"]
                    verdict = "ahead" if high < 1 else "behind" if low > 1 else "level"
                    spread = f"{low:.3f}-{high:.3f} ({run['ratio_min']:.3f}-{run['ratio_max']:.3f}) {verdict}"
                line(name, program, reference, unit, run["ratio"], spread)
            for key in run:
                label = key[len("reference_"):-len(unit) - 1]
                # Another figure's further reference ends in this unit too.
                other = any(key.endswith("_" + u) for u in pairs if u != unit and u.endswith("_" + unit))
                if (key.startswith("reference_") and key.endswith("_" + unit) and label and not other
                        and "program_" + key[10:] not in run):
                    named = label.replace("_", " ")
                    line(f"  against {named}", program, run[key], unit, program / run[key],
                         f"{named} over reference {run[key] / reference:.3f}")
PY
exit $status
