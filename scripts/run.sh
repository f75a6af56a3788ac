#!/usr/bin/env bash
# Installs what building and running need, builds the program, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh program
exec build-program/lurdan
