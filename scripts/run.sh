#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts it.
# Arguments are passed to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target velmora
exec build/velmora "$@"
