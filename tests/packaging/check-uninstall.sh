#!/usr/bin/env bash
# The README's uninstall removes what the README's install put in place, even
# after a package was built from the same build folder. The user's own
# install_manifest.txt is put back afterwards, whatever happens.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
manifest=$build/install_manifest.txt
if [ -e "$manifest" ]; then cp -p "$manifest" "$work/user-manifest"; fi
restore() {
  if [ -e "$work/user-manifest" ]; then cp -p "$work/user-manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
[ -x "$prefix/bin/tekrumpalvo" ] || fail "nothing installed"
(cd "$build" && cpack -G DEB -B "$work/cpack" -D CPACK_OUTPUT_FILE_PREFIX="$work/cpack" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }

# The README's command, from the folder the README runs it in.
(cd "$build/.." && xargs -d '\n' rm -v < "$build/install_manifest.txt") >/dev/null || fail "uninstall"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "left after uninstalling: $left"
echo "uninstalling removed everything the install put into the prefix"
