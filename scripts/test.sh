#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: the Release
# build of everything, then the plain C++ layers again under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the Debian package made from the
# Release build and checked. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== package"
bash scripts/package.sh --build-dir build
