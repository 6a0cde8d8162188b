#!/usr/bin/env bash
# Builds the Debian package of the desktop program and checks it
# (scripts/check-package.sh). By default the program is built in Release in
# build-package/ (preset "package", without tests and benchmarks), apart from
# build/; `--build-dir DIR` packages an existing Release build instead (the
# test script reuses build/). The package lands in DIR/package/.
#
#   bash scripts/package.sh
#   sudo apt install ./build-package/package/velmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

pasta=build-package
if [ $# -gt 0 ]; then
  if [ "$1" != "--build-dir" ] || [ $# -ne 2 ]; then
    echo "uso: bash scripts/package.sh [--build-dir PASTA]" >&2
    exit 2
  fi
  pasta=$2
fi

bash scripts/setup.sh
if [ "$pasta" = build-package ]; then
  cmake --preset package >/dev/null
elif [ ! -f "$pasta/CPackConfig.cmake" ]; then
  echo "package: $pasta is not a configured build folder" >&2
  exit 1
fi
cmake --build "$pasta" --target velmora velmora_man

rm -rf "$pasta/package"
if ! (cd "$pasta" && cpack -G DEB) >"$pasta/cpack.log" 2>&1; then
  cat "$pasta/cpack.log" >&2
  exit 1
fi
pacotes=("$pasta"/package/velmora_*.deb)
bash scripts/check-package.sh "${pacotes[0]}"
