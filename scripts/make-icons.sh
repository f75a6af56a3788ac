#!/usr/bin/env bash
# Renders the program's icon, data/icons/lurdan.svg, into the PNG sizes a desktop looks for:
# data/icons/<n>x<n>/lurdan.png. Run it after changing the SVG; a test checks that the PNGs in
# the repository are what the SVG renders to now.
#   scripts/make-icons.sh [OUTPUT_FOLDER]    (default: data/icons)
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-data/icons}
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$output/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$output/${size}x${size}/lurdan.png" data/icons/lurdan.svg
done
