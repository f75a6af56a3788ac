#!/usr/bin/env bash
# Builds everything: the program, the trace program, the benchmark and the tests.
#   scripts/build.sh             optimised, into build/
#   scripts/build.sh sanitize    with AddressSanitizer, LeakSanitizer and UBSan, into build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release ;;
  sanitize)
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLURDAN_SANITIZE=ON ;;
  *) echo "usage: scripts/build.sh [sanitize]" >&2; exit 2 ;;
esac
cmake --build "build${1:+-$1}"
