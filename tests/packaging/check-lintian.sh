#!/usr/bin/env bash
# Debian's package review on the package the previous test built: no error
# and no warning. Its infos are printed for the record.
set -euo pipefail
out=$1
command -v lintian >/dev/null || { echo "no lintian on this machine"; exit 77; }
deb=$(ls "$out"/*.deb)
report=$(lintian --info --display-info --pedantic --no-tag-display-limit "$deb" 2>&1) || true
printf '%s\n' "$report"
if grep -E '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings" >&2
  exit 1
fi
# lintian itself failing to run is no pass either.
lintian --fail-on error,warning "$deb" >/dev/null
echo "lintian: no errors, no warnings on $(basename "$deb")"
