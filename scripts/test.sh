#!/usr/bin/env bash
# Builds the project and runs every test; exits non-zero on any failure.
#
# IXA_SANITIZE=1 builds and runs the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. Every sanitizer log, also one of
# a program a test starts, is written to build-asan/sanitizer-reports/; a
# finding there fails the run, whether or not the test that met it noticed.
#
# IXA_TEST_FOLDERS="archive wizard" builds and runs only the tests of those
# folders, one folder after the other. With IXA_DEADLINE (seconds since the
# epoch) the build or a folder still running then is stopped: that folder and
# the ones after it are named in one line, with the folders the caller gives
# in IXA_LEFT_OUT, and being stopped for time is no failure.
# IXA_JOBS: parallel jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${IXA_JOBS:-$(nproc)}"
build="${IXA_BUILD_DIR:-$root/build}"
reports=""
if [ "${IXA_SANITIZE:-0}" = 1 ]; then
  build="${IXA_BUILD_DIR:-$root/build-asan}"
  reports="$build/sanitizer-reports"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}:log_path=$reports/asan"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:log_path=$reports/ubsan"
fi
read -r -a folders <<<"${IXA_TEST_FOLDERS:-}"
read -r -a left_out <<<"${IXA_LEFT_OUT:-}"
deadline="${IXA_DEADLINE:-}"

# Runs a command until the deadline; status 124 (or 137) when it was stopped.
until_deadline() {
  [ -n "$deadline" ] || { "$@"; return; }
  local left=$((deadline - $(date +%s)))
  [ "$left" -gt 0 ] || return 124
  timeout --kill-after=30 "$left" "$@"
}
stopped() { [ "$1" -eq 124 ] || [ "$1" -eq 137 ]; }

report_left_out() {
  [ ${#left_out[@]} -eq 0 ] ||
    echo "Left out for lack of time${reports:+ (sanitizer run)}: ${left_out[*]}"
}

if [ -n "$reports" ]; then
  rm -rf "$reports"
  mkdir -p "$reports"
fi
targets=()
for folder in "${folders[@]}"; do targets+=("test_$folder"); done
rc=0
IXA_BUILD_DIR="$build" until_deadline "$root/scripts/build.sh" "${targets[@]}" || rc=$?
if stopped "$rc"; then
  left_out=("${folders[@]:-all}" "${left_out[@]}")
  report_left_out
  exit 0
fi
[ "$rc" -eq 0 ] || exit "$rc"

cd "$build"
tests=(env QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 600)
failed=0
if [ ${#folders[@]} -eq 0 ]; then
  rc=0
  until_deadline "${tests[@]}" || rc=$?
  if stopped "$rc"; then
    left_out=("the suite (stopped part-way)" "${left_out[@]}")
  elif [ "$rc" -ne 0 ]; then
    failed=1
  fi
else
  for i in "${!folders[@]}"; do
    rc=0
    until_deadline "${tests[@]}" -L "^${folders[$i]}\$" || rc=$?
    if stopped "$rc"; then
      left_out=("${folders[$i]} (stopped part-way)" "${folders[@]:$((i + 1))}" "${left_out[@]}")
      break
    fi
    [ "$rc" -eq 0 ] || failed=1
  done
fi

# A log may hold no more than the suppressions a test uses; a finding has
# an ERROR or SUMMARY line, or UndefinedBehaviorSanitizer's "runtime error".
if [ -n "$reports" ]; then
  while IFS= read -r report; do
    echo "=== sanitizer report $report" >&2
    cat "$report" >&2
    failed=1
  done < <(grep -l -E "ERROR: [A-Za-z]+Sanitizer|^SUMMARY: |runtime error:" -r "$reports" || true)
fi
report_left_out
exit "$failed"
