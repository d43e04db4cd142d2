#!/usr/bin/env bash
# Builds the project and starts one edition from the staged program folder.
# Usage: scripts/run.sh [ENG|DEU|ITA|ESP|FRA] [program arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IXA_BUILD_DIR:-$root/build}"
edition="${1:-ENG}"
case "$edition" in
  ENG|DEU|ITA|ESP|FRA) shift || true ;;
  *) edition=ENG ;;
esac
"$root/scripts/build.sh"
exec "$build/program/Ixa-LumenDesk$edition" "$@"
