#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-serialport-dev
  libquazip1-qt6-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev
  python3-openpyxl sqlite3 libsqlite3-dev fonts-liberation xvfb trayer openbox xdotool x11-utils poppler-utils
  qt6-translations-l10n
)

# Developer tools, installed only with IXA_DEV_TOOLS=1: clang and its
# runtime libraries build the libFuzzer targets (cmake -DIXA_FUZZ=ON).
DEV_PACKAGES=(clang libclang-rt-14-dev)
if [ "${IXA_DEV_TOOLS:-0}" = 1 ]; then
  PACKAGES+=("${DEV_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo: packages ${missing[*]} are missing." >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
