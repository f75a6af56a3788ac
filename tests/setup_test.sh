#!/usr/bin/env bash
# scripts/setup.sh run by a user who is neither root nor may sudo, with a package missing: it
# prints the one apt-get line that would install it, says why on standard error, and exits 1;
# the same for a user who has sudo but may not use it without a password.
#   tests/setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
# A dpkg-query that knows every package but two, and no sudo anywhere on the PATH.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/bash
case "${*: -1}" in fonts-wine | qt6-translations-l10n) exit 1 ;; esac
printf 'install ok installed'
FAKE
chmod 755 "$work/bin/dpkg-query"
ln -s "$(command -v id)" "$work/bin/id"
# A sudo that wants a password, as for a user not in the sudoers file.
mkdir "$work/sudo-bin"
cat >"$work/sudo-bin/sudo" <<'FAKE'
#!/bin/bash
echo "sudo: a password is required" >&2
exit 1
FAKE
chmod 755 "$work/sudo-bin/sudo"
as_user=()
[[ $(id -u) -eq 0 ]] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
# The checkout may lie where that user cannot reach it.
cp "$source_dir/scripts/setup.sh" "$work/setup.sh"
for path in "$work/bin" "$work/sudo-bin:$work/bin"; do
  status=0
  "${as_user[@]}" env -i PATH="$path" /bin/bash "$work/setup.sh" \
    >"$work/out" 2>"$work/err" || status=$?
  echo "PATH=$path: status $status; standard output: $(cat "$work/out");" \
    "standard error: $(cat "$work/err")"
  [[ $status -eq 1 ]] || { echo "FAILED: status $status, not 1" >&2; exit 1; }
  [[ $(cat "$work/out") == "apt-get install fonts-wine qt6-translations-l10n" ]] ||
    { echo "FAILED: not the one apt-get line" >&2; exit 1; }
  [[ $(wc -l <"$work/err") -eq 1 ]] || { echo "FAILED: not one line of explanation" >&2; exit 1; }
done
echo "passed"
