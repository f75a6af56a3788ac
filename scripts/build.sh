#!/usr/bin/env bash
# Builds everything into build/: the program, the trace program, the benchmark and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
