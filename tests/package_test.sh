#!/usr/bin/env bash
# The Debian package, as a packager checks it and a user installs it: built by
# scripts/package.sh into a folder of the test's own, and built again from a clone of the same
# commit at another path, later, to the same bits; passed by lintian, desktop-file-validate and
# appstreamcli, holding the files and dependencies it should. With LURDAN_TEST_INSTALL=1 (which
# .ci/run sets) and as root it is then installed with apt, started from /usr/bin under Xvfb,
# clicked, checked for its window icon, closed, and purged again; otherwise that part is
# skipped, so that running the suite changes nothing on the machine.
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

# The commit the checkout stood at as the test started, where it had no uncommitted changes:
# the clone below builds that one, even if the checkout moves on meanwhile.
started_at=
if [[ -z $(git -C "$source_dir" status --porcelain 2>/dev/null) ]]; then
  started_at=$(git -C "$source_dir" rev-parse HEAD 2>/dev/null) || started_at=
fi

"$source_dir/scripts/package.sh" "$work/dist" "$work/build" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "package.sh"; }
debs=("$work"/dist/*.deb)
((${#debs[@]} == 1)) || fail "package.sh made ${#debs[@]} packages, not one"
deb=${debs[0]}
[[ $(basename "$deb") == lurdan_1.01_amd64.deb ]] || fail "unexpected name $(basename "$deb")"
echo "sha256: $(sha256sum "$deb")"

# The same commit, cloned to another path and built again later, gives the same bits. A
# checkout with changes not yet committed cannot be cloned as it is: there it is only said.
same_when_built_elsewhere() {
  mkdir -p "$work/elsewhere/at/another/path"
  local clone=$work/elsewhere/at/another/path/lurdan
  git clone -q "$source_dir" "$clone" && git -C "$clone" checkout -q "$started_at" &&
    "$clone/scripts/package.sh" "$work/elsewhere/dist" "$work/elsewhere/b" \
      >"$work/package-elsewhere.log" 2>&1 || { cat "$work/package-elsewhere.log"; return 1; }
  echo "sha256 of the clone's: $(sha256sum "$work"/elsewhere/dist/*.deb)"
  cmp "$deb" "$work"/elsewhere/dist/*.deb
}
if [[ -n $started_at ]]; then
  check "a clone built at another path, later, gives the same package" same_when_built_elsewhere
else
  echo "not compared with a clone's package: the checkout has uncommitted changes or no git"
fi

built_without_test_tools() {
  local cache=$work/build/CMakeCache.txt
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
./usr/bin/lurdan-experiment
./usr/bin/lurdan-trace
./usr/libexec/lurdan/lurdan-trace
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
./usr/share/man/man1/lurdan-experiment.1.gz
./usr/share/man/man1/lurdan-trace.1.gz
./usr/share/man/man1/lurdan.1.gz
./usr/share/man/man5/lurdan-run.5.gz
./usr/share/metainfo/org.example.lurdan.metainfo.xml
./usr/share/mime/packages/lurdan.xml
LIST
check "the package holds exactly the expected files" diff "$work/expected-files" "$work/files"
check "the copyright file is machine-readable and holds the MIT text" \
  grep -q "^License: Expat" "$work/root/usr/share/doc/lurdan/copyright"
check "the manual pages are gzipped roff" \
  bash -c "zcat '$work/root/usr/share/man/man1/lurdan-trace.1.gz' | grep -q '^.SH EXIT STATUS'"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for wanted in fonts-wine libqt6gui6 libqt6widgets6 libqt6core6 libc6; do
  check "Depends names $wanted" grep -q "\b$wanted\b" <<<"$depends"
done
check "Depends leaves Qt's German texts to Recommends" \
  bash -c "! grep -q qt6-translations-l10n <<<'$depends'"
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
check "Recommends Qt's German texts and qt6-wayland" \
  test "$recommends" == "qt6-translations-l10n, qt6-wayland"
for binary in bin/lurdan bin/lurdan-trace bin/lurdan-experiment libexec/lurdan/lurdan-trace; do
  readelf -d "$work/root/usr/$binary" >"$work/dynamic"
  check "$binary has no RUNPATH or RPATH" bash -c "! grep -qE 'RUNPATH|RPATH' '$work/dynamic'"
  check "$binary has no .comment section" \
    bash -c "! readelf -S '$work/root/usr/$binary' | grep -q '\.comment'"
done

skip_rest() {
  echo "$1: the rest is skipped"
  echo "$passed passed, $failures failed"
  exit $((failures == 0 ? 77 : 1))
}
[[ ${LURDAN_TEST_INSTALL:-} == 1 ]] ||
  skip_rest "installing on this machine is left to LURDAN_TEST_INSTALL=1 (as .ci/run sets it)"
[[ $(id -u) -eq 0 ]] || skip_rest "installing needs root"

# Installed as a user installs it; apt resolves the dependencies.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
installed=yes
check "dpkg knows it installed" bash -c "dpkg-query -W -f='\${Status}' lurdan | grep -q 'install ok installed'"

(cd "$work" && /usr/bin/lurdan-experiment --mutate 0,5 --runs 2 --budget 50 --quiet \
  --out experiment >experiment.table 2>experiment.err) || true
check "the installed lurdan-experiment compares two settings and draws them" \
  bash -c "grep -q '^Einstellung' '$work/experiment.table' && test -s '$work/experiment/median-course.png' && ! test -s '$work/experiment.err'"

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
eventually program_ended || true
status=0
wait "$program_pid" || status=$?
program_pid=
check "closing the window ends it with status 0" test "$status" -eq 0

apt-get purge -y -qq lurdan >/dev/null 2>&1
installed=
check "purged again" test ! -e /usr/bin/lurdan
echo "$passed passed, $failures failed"
((failures == 0))
