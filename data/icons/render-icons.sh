#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from kelmo.svg (needs
# rsvg-convert from librsvg2-bin). The PNGs are committed, so a build never
# needs this; run it after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" kelmo.svg -o "kelmo-$size.png"
done
