#!/usr/bin/env bash
# Builds the Debian package from the install rules and checks it without
# installing it: the files a user gets, where they go, and what it depends on.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb on this machine"; exit 77; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" -D CPACK_OUTPUT_FILE_PREFIX="$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$out"/*.deb)

dpkg-deb -f "$deb" Package | grep -qx tekrumpalvo || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-unifont fonts-ipafont-gothic qt6-qpa-plugins libqt6widgets6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/bin/TekRumPalvo ./usr/share/tekrumpalvo/help.html \
            ./usr/share/applications/tekrumpalvo.desktop \
            ./usr/share/icons/hicolor/16x16/apps/tekrumpalvo.png \
            ./usr/share/icons/hicolor/32x32/apps/tekrumpalvo.png; do
  grep -qx "$file" <<<"$listing" || fail "package lacks $file"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/tekrumpalvo.desktop
grep -qx 'Exec=/usr/bin/TekRumPalvo %f' "$desktop" || fail "menu entry's Exec: $(grep ^Exec "$desktop")"
grep -qx 'Path=/usr/share/tekrumpalvo' "$desktop" || fail "menu entry's Path: $(grep ^Path "$desktop")"
! ldd "$root/usr/bin/TekRumPalvo" | grep -q "not found" || fail "packaged program has unresolved libraries"
echo "package $(basename "$deb") is complete"
