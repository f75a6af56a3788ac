#!/usr/bin/env bash
# Builds the Debian package of the program: optimised, without the tests, with Debian's
# hardening flags. Install it with: sudo apt install ./dist/lurdan_*.deb
#   scripts/package.sh [OUT_DIR [BUILD_DIR]]   (dist/ and build-package/ in the checkout)
# The package is the same to the bit wherever and whenever it is built from the same commit:
# its times are SOURCE_DATE_EPOCH, the last commit's time unless set, and the paths of the
# checkout and the build folder are left out of the programs.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$source_dir/dist}")
build=$(realpath -m "${2:-$source_dir/build-package}")
"$source_dir/scripts/setup.sh" package
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/data/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH
rm -rf "$build" "$out"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
CXXFLAGS+=" -ffile-prefix-map=$source_dir=. -ffile-prefix-map=$build=build"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_STRIP="$source_dir/cmake/debian-strip.sh"
cmake --build "$build"
(cd "$build" && cpack -G DEB)
mkdir -p "$out"
mv "$build"/lurdan_*.deb "$out"/
ls "$out"/*.deb
