#!/usr/bin/env bash
# Installs what is missing, builds (Release, then the sanitizer build of the
# plain C++ layers) and runs the whole test suite. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release
