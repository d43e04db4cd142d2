#!/usr/bin/env bash
# Configures and builds the project into build/ (or $IXA_BUILD_DIR); with
# target names as arguments, only those and what they need.
# IXA_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ instead; IXA_CLANG=1 with clang and the fuzz targets into
# build-clang/ (clang comes with the developer tools of deps.sh). IXA_JOBS
# limits the parallel jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=OFF
default_build="$root/build"
compiler=()
if [ "${IXA_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  default_build="$root/build-asan"
fi
if [ "${IXA_CLANG:-0}" = 1 ]; then
  compiler=(-DCMAKE_CXX_COMPILER=clang++ -DIXA_FUZZ=ON)
  default_build="$root/build-clang"
  export IXA_DEV_TOOLS=1
fi
build="${IXA_BUILD_DIR:-$default_build}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${IXA_BUILD_TYPE:-RelWithDebInfo}" \
  -DIXA_SANITIZE="$sanitize" "${compiler[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" --parallel "${IXA_JOBS:-$(nproc)}" "${targets[@]}"
