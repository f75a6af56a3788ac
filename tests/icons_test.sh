#!/usr/bin/env bash
# The PNG icons in the repository are what scripts/make-icons.sh renders from the SVG now, pixel
# for pixel, so the two never drift apart.
#   tests/icons_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source_dir/scripts/make-icons.sh" "$work"
status=0
for size in 16 24 32 48 64 128 256; do
  committed=$source_dir/data/icons/${size}x${size}/lurdan.png
  differing=$(compare -metric AE "$committed" "$work/${size}x${size}/lurdan.png" null: 2>&1) || true
  if [[ $differing == 0 ]]; then
    echo "ok: ${size}x${size}"
  else
    echo "FAILED: ${size}x${size} differs from the SVG in '$differing' pixels; run scripts/make-icons.sh" >&2
    status=1
  fi
done
exit $status
