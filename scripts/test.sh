#!/usr/bin/env bash
# Builds the project and runs every test; exits non-zero on any failure.
# IXA_SANITIZE=1 builds and runs the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IXA_BUILD_DIR:-$root/build}"
if [ "${IXA_SANITIZE:-0}" = 1 ]; then
  build="${IXA_BUILD_DIR:-$root/build-asan}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
fi
IXA_BUILD_DIR="$build" "$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
