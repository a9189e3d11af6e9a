#!/usr/bin/env bash
# What software centres, menus and man read, checked by the tools that read
# them, on the files as installed: the menu entry, the AppStream metadata and
# the manual page, whose formatting must give groff no warnings.
set -euo pipefail
prefix=$1
app_id=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli man; do
  command -v $tool >/dev/null || { echo "no $tool on this machine"; exit 77; }
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "menu entry"
# --no-net: the screenshots' addresses are checked for their form only.
appstreamcli validate --pedantic --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" \
  || fail "AppStream metadata"
appstreamcli validate --strict --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" \
  || fail "AppStream metadata, strictly"
# The launchable and the icon name the files of the same id.
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "launchable"

page=$prefix/share/man/man6/tekrumpalvo.6.gz
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for word in SYNOPSIS --help --version /Unregister FILES TekRumPalvo.conf help.html ENVIRONMENT; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done
echo "menu entry, AppStream metadata and manual page validate"
