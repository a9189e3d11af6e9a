#!/usr/bin/env bash
# Checks what `cmake --install` put into a prefix: the program, help.html in
# the folder the menu entry starts the program in, the menu entry itself and
# the icon at both theme sizes.
set -euo pipefail
prefix=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

program=$prefix/bin/TekRumPalvo
desktop=$prefix/share/applications/tekrumpalvo.desktop
[ -x "$program" ] || fail "no program at $program"
[ -f "$desktop" ] || fail "no menu entry at $desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "menu entry does not validate"
fi

entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(entry Exec)
work=$(entry Path)
[ "${exec_line%% *}" = "$program" ] || fail "Exec names '${exec_line%% *}', not $program"
[ "$work" = "$prefix/share/tekrumpalvo" ] || fail "Path is '$work'"
# The Help command opens help.html from the current folder: the folder the
# menu entry starts in must hold it.
cmp -s "$work/help.html" "$(dirname "$0")/../../res/help.html" || fail "help.html missing or different in $work"
[ "$(entry Icon)" = tekrumpalvo ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Type)" = Application ] || fail "Type is '$(entry Type)'"

for size in 16 32; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tekrumpalvo.png
  [ -f "$png" ] || fail "no ${size} px icon"
  # A PNG's IHDR holds width and height as big-endian 32-bit numbers at 16..23.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "0 0 0 $size 0 0 0 $size" ] || fail "${size} px icon is not ${size} x ${size}: $dims"
done

! ldd "$program" | grep -q "not found" || fail "installed program has unresolved libraries"
echo "installed layout in $prefix is complete"
