#!/usr/bin/env bash
# Builds the Debian package from the install rules into OUT and checks it
# without installing it: the files a user gets, where they go, and what it
# depends on. The package stays in OUT for the tests that review it.
set -euo pipefail
build=$1
out=$2
app_id=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb on this machine"; exit 77; }

rm -rf "$out"
mkdir -p "$out"
manifest_before=$(cat "$build/install_manifest.txt" 2>/dev/null || true)
(cd "$build" && cpack -G DEB -B "$out" -D CPACK_OUTPUT_FILE_PREFIX="$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
[ "$(cat "$build/install_manifest.txt" 2>/dev/null || true)" = "$manifest_before" ] \
  || fail "cpack changed the user's install_manifest.txt"
deb=$(ls "$out"/*.deb)

dpkg-deb -f "$deb" Package | grep -qx tekrumpalvo || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-unifont "fonts-ipafont-gothic | fonts-vlgothic | fonts-noto-cjk" libqt6widgets6 xdg-utils; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# Only plugins the program never loads are in qt6-qpa-plugins (vnc, tuio);
# Wayland is wanted in a Wayland session only.
for useless in qt6-qpa-plugins qt6-wayland; do
  [[ $depends != *"$useless"* ]] || fail "Depends holds $useless: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Debian keeps games in /usr/games.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/games/tekrumpalvo ./usr/share/tekrumpalvo/help.html \
            ./usr/share/tekrumpalvo/help.en.html \
            ./usr/share/applications/$app_id.desktop \
            ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/man/man6/tekrumpalvo.6.gz \
            ./usr/share/doc/tekrumpalvo/copyright ./usr/share/doc/tekrumpalvo/changelog.gz \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
  grep -qx "$file" <<<"$listing" || fail "package lacks $file"
done
for size in 16 22 24 32 48 64 128 256; do
  grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" <<<"$listing" || fail "package lacks the $size px icon"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/$app_id.desktop
# By its full path: /usr/games is not on root's PATH.
grep -qx 'Exec=/usr/games/tekrumpalvo %f' "$desktop" || fail "menu entry's Exec: $(grep ^Exec "$desktop")"
! grep -q '^Path=' "$desktop" || fail "menu entry sets a working folder: $(grep ^Path "$desktop")"
! ldd "$root/usr/games/tekrumpalvo" | grep -q "not found" || fail "packaged program has unresolved libraries"
echo "package $(basename "$deb") is complete"
