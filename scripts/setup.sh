#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, run, test and
# package, and the packages named as arguments (tools of a single script).
# Idempotent: only missing packages are installed. Needs root (or sudo).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  # our PDF writer: font subsetting and shaping, Flate compression
  libharfbuzz-dev libdeflate-dev
  # tests and benchmarks; clang and its libFuzzer runtime for scripts/fuzz.sh
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # run: fonts metric-compatible with Arial / Times New Roman / Courier New,
  # Portuguese texts in Qt's own dialogs, offscreen/virtual display
  fonts-liberation fonts-liberation2 qt6-translations-l10n
  xvfb xauth
  # checking output by hand and in tests: PDF to PNG, bar-code reading
  poppler-utils zbar-tools qpdf
  # the Debian package: library dependencies (dpkg-shlibdeps), ELF detection,
  # checking the desktop entry
  dpkg-dev file desktop-file-utils
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: these packages are missing and I am not root (and there is no sudo): ${missing[*]}" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -o DPkg::Lock::Timeout=600 -q)
if ! $SUDO "${APT[@]}" update; then
  echo "setup: 'apt-get update' failed; check the network and the package sources" >&2
  exit 1
fi
if ! $SUDO "${APT[@]}" install -y --no-install-recommends "${missing[@]}"; then
  echo "setup: could not install: ${missing[*]}" >&2
  exit 1
fi
