#!/usr/bin/env bash
# The Debian package, as a packager checks it and a user installs it: built from the checkout
# by scripts/package.sh, passed by lintian, desktop-file-validate and appstreamcli, holding the
# files and dependencies it should; then installed with apt, started from /usr/bin under Xvfb,
# clicked, checked for its window icon, closed, and purged again.
#   tests/package_test.sh SOURCE_DIR PATH/TO/x11-close
set -euo pipefail
source_dir=$1
close_window=$2
installed=
source "$source_dir/scripts/x11_session.sh"
cleanup() {
  [[ -n $installed ]] && apt-get purge -y -qq lurdan >/dev/null 2>&1
  end_session
}
trap cleanup EXIT
passed=0
failures=0
check() {  # check WHAT COMMAND...: runs the command, counts and reports a failure
  if "${@:2}"; then
    echo "ok: $1"
    passed=$((passed + 1))
  else
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
  fi
}

"$source_dir/scripts/package.sh" >"$work/package.log" 2>&1 || { cat "$work/package.log"; fail "package.sh"; }
debs=("$source_dir"/dist/*.deb)
((${#debs[@]} == 1)) || fail "dist/ holds ${#debs[@]} packages, not one"
deb=${debs[0]}
[[ $(basename "$deb") == lurdan_1.01_amd64.deb ]] || fail "unexpected name $(basename "$deb")"

built_without_test_tools() {
  local cache=$source_dir/build-package/CMakeCache.txt
  grep -q '^BUILD_TESTING:BOOL=OFF' "$cache" && grep -q '^CMAKE_DISABLE_FIND_PACKAGE_GTest:.*=ON' "$cache" &&
    grep -q '^CMAKE_DISABLE_FIND_PACKAGE_benchmark:.*=ON' "$cache"
}
check "the program built without GoogleTest, Google Benchmark and the tests" built_without_test_tools

lintian_clean() {
  lintian --fail-on error,warning "$deb" \
    >"$work/lintian" 2>&1 || { cat "$work/lintian"; return 1; }
  ! grep -E '^(E|W): ' "$work/lintian"
}
check "lintian reports no error and no warning" lintian_clean

dpkg-deb -x "$deb" "$work/root"
desktop_silent() {
  local said
  said=$(desktop-file-validate "$work/root/usr/share/applications/lurdan.desktop" 2>&1)
  [[ -z $said ]] || { echo "$said"; return 1; }
}
check "desktop-file-validate says nothing" desktop_silent
check "appstreamcli validate --pedantic passes" \
  appstreamcli validate --no-net --pedantic \
  "$work/root/usr/share/metainfo/org.example.lurdan.metainfo.xml"

(cd "$work/root" && find . -type f | sort) >"$work/files"
cat >"$work/expected-files" <<'LIST'
./usr/bin/lurdan
./usr/bin/lurdan-trace
./usr/share/applications/lurdan.desktop
./usr/share/doc/lurdan/changelog.gz
./usr/share/doc/lurdan/copyright
./usr/share/icons/hicolor/128x128/apps/lurdan.png
./usr/share/icons/hicolor/16x16/apps/lurdan.png
./usr/share/icons/hicolor/24x24/apps/lurdan.png
./usr/share/icons/hicolor/256x256/apps/lurdan.png
./usr/share/icons/hicolor/32x32/apps/lurdan.png
./usr/share/icons/hicolor/48x48/apps/lurdan.png
./usr/share/icons/hicolor/64x64/apps/lurdan.png
./usr/share/icons/hicolor/scalable/apps/lurdan.svg
./usr/share/lintian/overrides/lurdan
./usr/share/man/man1/lurdan-trace.1.gz
./usr/share/man/man1/lurdan.1.gz
./usr/share/metainfo/org.example.lurdan.metainfo.xml
LIST
check "the package holds exactly the expected files" diff "$work/expected-files" "$work/files"
check "the copyright file is machine-readable and holds the MIT text" \
  grep -q "^License: Expat" "$work/root/usr/share/doc/lurdan/copyright"
check "the manual pages are gzipped roff" \
  bash -c "zcat '$work/root/usr/share/man/man1/lurdan-trace.1.gz' | grep -q '^.SH EXIT STATUS'"

depends=$(dpkg-deb -f "$deb" Depends)
for wanted in fonts-wine qt6-translations-l10n libqt6gui6 libqt6widgets6 libqt6core6 libc6; do
  check "Depends names $wanted" grep -q "\b$wanted\b" <<<"$depends"
done
check "Recommends qt6-wayland" grep -qx "qt6-wayland" <<<"$(dpkg-deb -f "$deb" Recommends)"

if [[ $(id -u) -ne 0 ]]; then
  echo "installing needs root: the rest is skipped"
  echo "$passed passed, $failures failed"
  exit $((failures == 0 ? 77 : 1))
fi

# Installed as a user installs it; apt resolves the dependencies.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
installed=yes
check "dpkg knows it installed" bash -c "dpkg-query -W -f='\${Status}' lurdan | grep -q 'install ok installed'"

program=/usr/bin/lurdan
start_xvfb
start_program
click 668 22  # "Rechtecke erstellen"
red=0
eventually shows_red || true
check "a click makes red squares appear ($red red pixels)" test "$red" -gt 10000
check "the window carries its icon" \
  bash -c "xprop -id '$window' _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '"
"$close_window" "$window"
for _ in $(seq 30); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$program_pid" || status=$?
program_pid=
check "closing the window ends it with status 0" test "$status" -eq 0

apt-get purge -y -qq lurdan >/dev/null 2>&1
installed=
check "purged again" test ! -e /usr/bin/lurdan
echo "$passed passed, $failures failed"
((failures == 0))
