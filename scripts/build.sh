#!/usr/bin/env bash
# Builds the project.
#   scripts/build.sh             everything, optimised: the programs, the benchmark and the tests,
#                                into build/
#   scripts/build.sh sanitize    the same with AddressSanitizer, LeakSanitizer and UBSan, into
#                                build-sanitize/
#   scripts/build.sh program     the program and lurdan-trace alone, which need no test tools,
#                                into build-program/
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON ;;
  sanitize)
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
      -DLURDAN_SANITIZE=ON ;;
  program)
    cmake -S . -B build-program -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON ;;
  *) echo "usage: scripts/build.sh [sanitize|program]" >&2; exit 2 ;;
esac
cmake --build "build${1:+-$1}"
