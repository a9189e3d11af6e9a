#!/usr/bin/env bash
# Checks what `cmake --install` put into a prefix: the command, help.html, the
# menu entry (which validates), the icon at every theme size, the AppStream
# metadata, the manual page and the licence.
set -euo pipefail
prefix=$1
app_id=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

program=$prefix/bin/tekrumpalvo
desktop=$prefix/share/applications/$app_id.desktop
[ -x "$program" ] || fail "no program at $program"
[ -f "$desktop" ] || fail "no menu entry at $desktop"
[ -z "$(ls "$prefix/share/applications")" ] || [ "$(ls "$prefix/share/applications")" = "$app_id.desktop" ] \
  || fail "other menu entries: $(ls "$prefix/share/applications")"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "menu entry does not validate"
fi

entry() { sed -n "s/^$1=//p" "$desktop"; }
# Outside /usr and /usr/local the entry names the command by its full path:
# a desktop session's PATH need not hold the prefix's bin folder.
[ "$(entry Exec)" = "$program %f" ] || fail "Exec is '$(entry Exec)', not '$program %f'"
[ -z "$(entry Path)" ] || fail "the entry sets a working folder: $(entry Path)"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry StartupWMClass)" = "$app_id" ] || fail "StartupWMClass is '$(entry StartupWMClass)'"
[ "$(entry Type)" = Application ] || fail "Type is '$(entry Type)'"
for page in help.html help.en.html; do
  cmp -s "$prefix/share/tekrumpalvo/$page" "$(dirname "$0")/../../res/$page" \
    || fail "$page missing or different in $prefix/share/tekrumpalvo"
done

for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || fail "no ${size} px icon"
  # A PNG's IHDR holds width and height as big-endian 32-bit numbers at 16..23.
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "${size} px icon is $dims"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "no scalable icon"

[ -f "$prefix/share/metainfo/$app_id.metainfo.xml" ] || fail "no AppStream metadata"
[ -f "$prefix/share/man/man6/tekrumpalvo.6.gz" ] || fail "no manual page"
grep -q '^License: Expat' "$prefix/share/doc/tekrumpalvo/copyright" || fail "no copyright file"
[ -f "$prefix/share/doc/tekrumpalvo/changelog.gz" ] || fail "no changelog"

! ldd "$program" | grep -q "not found" || fail "installed program has unresolved libraries"
echo "installed layout in $prefix is complete"
