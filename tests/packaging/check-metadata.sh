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
# No address that leads nowhere: screenshots and a home page only where the
# build was told where they are.
! grep -q '<screenshot\|<url' "$prefix/share/metainfo/$app_id.metainfo.xml" \
  || fail "the metadata names addresses the build was not given"

# What a software centre gets: the data appstream composes from the installed
# tree keeps the menu entry's keywords and says the game is played with keys.
if appstreamcli compose --help >/dev/null 2>&1; then
  composed=$(mktemp -d)
  trap 'rm -rf "$composed"' EXIT
  (cd "$composed" && appstreamcli compose --no-color --origin=tekrumpalvo --prefix=/ \
     --result-root="$composed/out" --data-dir="$composed/out/data" --icons-dir="$composed/out/icons" \
     "$prefix" >"$composed/log" 2>&1) || { cat "$composed/log" >&2; fail "appstreamcli compose"; }
  data=$(zcat "$composed/out/data/tekrumpalvo.xml.gz")
  for keyword in $(sed -n 's/^Keywords\(\[ja\]\)\?=//p' "$prefix/share/applications/$app_id.desktop" | tr ';' ' '); do
    grep -qF "<keyword>$keyword</keyword>" <<<"$data" || fail "the composed data lost the keyword $keyword"
  done
  for control in pointing keyboard; do
    grep -qF "<control>$control</control>" <<<"$data" || fail "the composed data lacks <control>$control</control>"
  done
else
  echo "no appstreamcli compose on this machine: the composed data is not checked"
fi

page=$prefix/share/man/man6/tekrumpalvo.6.gz
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for word in SYNOPSIS --help --version /Unregister FILES TekRumPalvo.conf help.html ENVIRONMENT \
            KEYS "1 to 6" keypad "Other switches are ignored" -title -geometry \
            QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING \
            WAYLAND_DISPLAY xvfb-run; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done
# Names are never hyphenated (the profile's path may wrap after a slash).
for width in 80 60; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff warns about the manual page at width $width: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$page" 2>/dev/null | col -b)
  for name in AppWizard-Generated Applications/ TekRumPalvo.conf XDG_CONFIG_HOME \
              "[Recent" QT_ENABLE_HIGHDPI_SCALING QT_SCREEN_SCALE_FACTORS; do
    grep -qF -- "$name" <<<"$text" || fail "the manual page breaks $name at width $width"
  done
done
echo "menu entry, AppStream metadata and manual page validate"
