#!/usr/bin/env bash
# Renders the program's icon (hicolor/scalable/apps/velmora.svg) into the PNG
# sizes of the hicolor theme beside it. The PNGs are kept in the repository,
# so only a change of the drawing needs this script.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh librsvg2-bin
tema=src/app/resources/icons/hicolor
for tamanho in 16 24 32 48 64 128 256; do
  mkdir -p "$tema/${tamanho}x${tamanho}/apps"
  rsvg-convert -w "$tamanho" -h "$tamanho" "$tema/scalable/apps/velmora.svg" \
    -o "$tema/${tamanho}x${tamanho}/apps/velmora.png"
done
