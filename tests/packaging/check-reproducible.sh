#!/usr/bin/env bash
# Builds the package a second time, from a source copy in another folder,
# under another umask, time zone and locale, at another time, and compares
# the packages byte for byte with a first build; says which member differs.
#   check-reproducible.sh cpack SOURCE WORK JOBS
#     two cpack builds of the program alone: the build folder inside the
#     source under umask 022, then outside it under umask 077
#   check-reproducible.sh debhelper SOURCE WORK JOBS
#     dpkg-buildpackage under umask 077, against the first build that
#     check-source-package.sh left in WORK/first (umask 002)
set -euo pipefail
route=$1
source=$2
work=$3
jobs=$4
. "$(dirname "$0")/package-build-common.sh"
clean_build_environment

# The second build's surroundings: a time zone fourteen hours ahead (another
# date), another locale (Japanese where it is installed, else the plain C
# locale against the first build's C.UTF-8), and where faketime is
# installed, a clock more than a year on.
second_tz=Pacific/Kiritimati
second_locale=C
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then second_locale=ja_JP.UTF-8; fi
later=()
if command -v faketime >/dev/null; then later=(faketime -f +400d); fi

cpack_build() {
  local tree=$1 build=$2 out=$3
  cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DTEKRUM_DISTRIBUTION_FLAGS=ON >"$out.log" 2>&1 \
    && cmake --build "$build" -j "$jobs" >>"$out.log" 2>&1 \
    && (cd "$build" && "${@:4}" cpack -G DEB -B "$out.cpack" -D CPACK_OUTPUT_FILE_PREFIX="$out") >>"$out.log" 2>&1 \
    || { tail -n 40 "$out.log" >&2; fail "the build in $build failed (log: $out.log)"; }
}

case $route in
  cpack)
    command -v cpack >/dev/null || { echo "no cpack on this machine: skipped"; exit 77; }
    rm -rf "$work/cpack"
    copy_source "$source" "$work/cpack/one/tekrumpalvo"
    copy_source "$source" "$work/cpack/two/somewhere/else/tekrumpalvo"
    (umask 022; export TZ=UTC LC_ALL=C.UTF-8
     cpack_build "$work/cpack/one/tekrumpalvo" "$work/cpack/one/tekrumpalvo/build" "$work/cpack/first")
    (umask 077; export TZ=$second_tz LC_ALL=$second_locale
     cpack_build "$work/cpack/two/somewhere/else/tekrumpalvo" "$work/cpack/two/b" "$work/cpack/second" \
       ${later[@]+"${later[@]}"})
    compare_packages "$work/cpack/first" "$work/cpack/second" "$work/cpack/differences"
    ;;
  debhelper)
    command -v dpkg-buildpackage >/dev/null || { echo "no dpkg-buildpackage on this machine: skipped"; exit 77; }
    [ -d "$work/first/packages" ] || fail "no first build in $work/first (check-source-package.sh makes it)"
    rm -rf "$work/second"
    tree=$work/second/in/a/deeper/folder/tekrumpalvo
    copy_source "$source" "$tree"
    (umask 077; cd "$tree" && TZ=$second_tz LC_ALL=$second_locale \
       DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b -Pnocheck \
       >"$work/second/build.log" 2>&1) \
      || { tail -n 60 "$work/second/build.log" >&2; fail "dpkg-buildpackage failed (log: $work/second/build.log)"; }
    mkdir -p "$work/second/packages"
    cp "$tree"/../*.deb "$work/second/packages/"
    cp "$tree"/../*.ddeb "$work/second/packages/" 2>/dev/null || true
    compare_packages "$work/first/packages" "$work/second/packages" "$work/second/differences"
    ;;
  *) fail "no route $route";;
esac
echo "the $route route's packages are identical"
