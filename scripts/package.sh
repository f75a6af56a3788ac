#!/usr/bin/env bash
# Builds the Debian package of the program into dist/: optimised, without the tests, with
# Debian's hardening flags. Install it with: sudo apt install ./dist/lurdan_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
build=build-package
rm -rf "$build" dist
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build"
(cd "$build" && cpack -G DEB)
mkdir dist
mv "$build"/lurdan_*.deb dist/
ls dist/*.deb
