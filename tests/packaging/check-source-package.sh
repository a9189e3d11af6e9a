#!/usr/bin/env bash
# Builds the Debian source package and the binary package from debian/ as a
# packager would (dpkg-buildpackage -us -uc, in a scratch copy of the source,
# without the tests: nocheck), then has lintian review the source package,
# the .changes and the .deb: no error and no warning. The packages stay in
# WORK/first for the reproducibility test.
#   check-source-package.sh SOURCE WORK JOBS
set -euo pipefail
source=$1
work=$2
jobs=$3
. "$(dirname "$0")/package-build-common.sh"
command -v dpkg-buildpackage >/dev/null || { echo "no dpkg-buildpackage on this machine: skipped"; exit 77; }
command -v dh >/dev/null || { echo "no debhelper on this machine: skipped"; exit 77; }
clean_build_environment

rm -rf "$work/first"
tree=$work/first/tekrumpalvo
copy_source "$source" "$tree"
# One of the umasks a builder may have; the second build takes another.
umask 002
(cd "$tree" && TZ=UTC LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
   dpkg-buildpackage -us -uc -Pnocheck >"$work/first/build.log" 2>&1) \
  || { tail -n 60 "$work/first/build.log" >&2; fail "dpkg-buildpackage failed (log: $work/first/build.log)"; }
mkdir -p "$work/first/packages"
cp "$work/first"/*.deb "$work/first/packages/"
cp "$work/first"/*.ddeb "$work/first/packages/" 2>/dev/null || true
echo "built: $(cd "$work/first" && ls -- *.dsc *.changes *.deb)"

command -v lintian >/dev/null || { echo "no lintian on this machine: the review is skipped"; exit 77; }
changes=$(ls "$work/first"/*.changes)
report=$(lintian --info --display-info --pedantic --tag-display-limit 0 "$(ls "$work/first"/*.dsc)" "$changes" 2>&1) || true
printf '%s\n' "$report"
if grep -E '^[EW]: ' <<<"$report"; then
  fail "lintian reports errors or warnings"
fi
lintian --fail-on error,warning "$changes" >/dev/null || fail "lintian failed"
echo "lintian: no errors, no warnings on the source package, the .changes and the .deb"
