#!/usr/bin/env python3
"""Chooses the folders whose tests fit, under the sanitizers, into the time left.

Reads what the normal run just measured in its build folder: the time of every
build step (.ninja_log) and of every test (CTest's cost data, with each test's
folder label). The sanitized build of the folders' test executables is
estimated as the share of the normal build's work they need, times the normal
build's wall time, times BUILD_FACTOR; a folder's sanitized tests as its
normal tests' time (spread over the jobs, never less than its longest test)
times TEST_FACTOR. The item "clang" among the folders is the clang build of
ixa_common and the fuzz target in a build folder of its own: the share of
the normal build's work that ixa_common needs, times the normal build's wall
time, times CLANG_FACTOR, and its configuring. Items are taken in the given
order, each one that still fits with those taken before it.

Prints two lines: the items to run, space-separated ("all" when every item
fits), and the items left out, space-separated (empty when none).
"""
import argparse
import json
import os
import subprocess
import sys

# Sanitized over normal, measured on this project: compiling took 1.5 to 2.0
# times the CPU time; the tests of archive took 1.0, of shell 1.4 and of ui
# 3.4 times the time (tests that wait for the simulator gain little, tests
# that draw windows much). A folder that runs longer is stopped at the deadline.
BUILD_FACTOR = float(os.environ.get("IXA_SANITIZE_BUILD_FACTOR", "2.0"))
TEST_FACTOR = float(os.environ.get("IXA_SANITIZE_TEST_FACTOR", "2.5"))
# Per folder: CTest's start and the listing of the executable's tests.
FOLDER_OVERHEAD = 10.0
# The clang build of ixa_common and the fuzz target over gcc's build of
# ixa_common, both from a clean folder without ccache on 2 cores, measured on
# this project: 95 s over 97 s (the fuzz target's own sources make up what
# clang saves). Configuring the clang folder took 10 s; twice that is kept.
CLANG = "clang"
CLANG_FACTOR = float(os.environ.get("IXA_CLANG_BUILD_FACTOR", "1.0"))
CLANG_CONFIGURE = 20.0


def step_times(build):
    """Seconds of each build output of the last build, by output path."""
    times = {}
    try:
        with open(os.path.join(build, ".ninja_log")) as log:
            for line in log:
                if line.startswith("#"):
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) >= 4:
                    times[parts[3]] = (int(parts[1]) - int(parts[0])) / 1000.0
    except OSError:
        pass
    return times


def needed_outputs(build, targets):
    """Every build output the targets need, the targets included."""
    result = subprocess.run(["ninja", "-C", build, "-t", "inputs", *targets], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return set(result.stdout.split()) | set(targets)


def test_costs(build):
    """Each folder's test times in seconds, by label."""
    costs = {}
    try:
        with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")) as data:
            for line in data:
                if line.startswith("---"):
                    break
                parts = line.split()
                if len(parts) == 3:
                    costs[parts[0]] = float(parts[2])
    except OSError:
        return {}
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True,
                             text=True)
    by_folder = {}
    for test in json.loads(listing.stdout or "{}").get("tests", []):
        labels = [value for prop in test.get("properties", []) if prop["name"] == "LABELS"
                  for value in prop["value"]]
        for label in labels:
            by_folder.setdefault(label, []).append(costs.get(test["name"], 0.0))
    return by_folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the normal run's build folder")
    parser.add_argument("--build-seconds", type=float, required=True, help="the normal build's wall time")
    parser.add_argument("--seconds-left", type=float, required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--first", default="", help="folders (and clang) to take first, in order")
    args = parser.parse_args()

    by_folder = test_costs(args.build)
    order = args.first.split()
    order += sorted(folder for folder in by_folder if folder not in order)
    steps = step_times(args.build)
    total_work = sum(steps.values()) or 1.0

    def share(targets):
        """The share of the normal build's work that the targets need."""
        needed = needed_outputs(args.build, targets)
        return 1.0 if needed is None else sum(t for out, t in steps.items() if out in needed) / total_work

    def sanitized_build_estimate(items):
        folders = [item for item in items if item != CLANG]
        if not folders:
            return 0.0
        return BUILD_FACTOR * args.build_seconds * share(["test_" + folder for folder in folders])

    def clang_estimate():
        return CLANG_FACTOR * args.build_seconds * share(["ixa_common"]) + CLANG_CONFIGURE

    def test_estimate(folder):
        times = by_folder.get(folder, [])
        if not times:
            return FOLDER_OVERHEAD
        return TEST_FACTOR * max(sum(times) / args.jobs, max(times)) + FOLDER_OVERHEAD

    # A folder that does not fit is passed over, not the end of the plan: a
    # smaller one after it may still fit (a 2-core machine that cannot build
    # archive's tests in time can still run wizard's and ui's).
    # The clang build shares nothing with the sanitized build and runs no
    # tests: its estimate adds to the folders' tests.
    chosen = []
    own = 0.0
    for item in order:
        trial = own + (clang_estimate() if item == CLANG else test_estimate(item))
        if sanitized_build_estimate(chosen + [item]) + trial > args.seconds_left:
            continue
        chosen.append(item)
        own = trial
    left = [item for item in order if item not in chosen]
    estimate = sanitized_build_estimate(chosen) + own
    print("all" if chosen and not left else " ".join(chosen))
    print(" ".join(left))
    print(f"sanitizer plan: {len(chosen)} of {len(order)} items, estimated {estimate / 60:.0f} min "
          f"of {args.seconds_left / 60:.0f} min left", file=sys.stderr)


if __name__ == "__main__":
    main()
