#!/usr/bin/env bash
# Configures and builds the project into build/ (or $IXA_BUILD_DIR); with
# target names as arguments, only those and what they need.
# IXA_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ instead. IXA_JOBS limits the parallel jobs (default: all
# cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=OFF
default_build="$root/build"
if [ "${IXA_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  default_build="$root/build-asan"
fi
build="${IXA_BUILD_DIR:-$default_build}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${IXA_BUILD_TYPE:-RelWithDebInfo}" \
  -DIXA_SANITIZE="$sanitize" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" --parallel "${IXA_JOBS:-$(nproc)}" "${targets[@]}"
