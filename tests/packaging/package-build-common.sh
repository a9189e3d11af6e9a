# Shared by the tests that build packages from a scratch copy of the source.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The source as it stands in the working tree (edits not yet committed
# included), without build folders or version control: what a fresh clone
# with those edits holds.
copy_source() {
  local from=$1 to=$2
  mkdir -p "$to"
  if git -C "$from" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$from" && git ls-files -z --cached --others --exclude-standard \
       | while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done \
       | tar --null -T - -cf -) | tar -xf - -C "$to"
  else
    (cd "$from" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -xf - -C "$to"
  fi
}

# A make or ctest above this one hands its job server and flags down; the
# builds here choose their own.
clean_build_environment() {
  unset MAKEFLAGS MFLAGS MAKELEVEL CXXFLAGS CPPFLAGS CFLAGS LDFLAGS DEB_BUILD_MAINT_OPTIONS \
        DEB_BUILD_OPTIONS DEB_BUILD_PROFILES SOURCE_DATE_EPOCH CMAKE_BUILD_PARALLEL_LEVEL
}

# Compares two sets of packages byte for byte; where two differ, says which
# member of the .deb, and which file in it, differs.
compare_packages() {
  local a b report=$3 differ=0
  a=$(cd "$1" && pwd) && b=$(cd "$2" && pwd) || fail "no packages to compare in $1 or $2"
  mkdir -p "$report"
  local names
  names=$(cd "$a" && ls -- *.deb *.ddeb 2>/dev/null || true)
  [ -n "$names" ] || fail "no package in $a"
  [ "$names" = "$(cd "$b" && ls -- *.deb *.ddeb 2>/dev/null || true)" ] \
    || fail "the two builds made different packages: $(ls "$a") / $(ls "$b")"
  for name in $names; do
    if cmp -s "$a/$name" "$b/$name"; then
      echo "identical: $name ($(sha256sum < "$a/$name" | cut -c1-16))"
      continue
    fi
    differ=1
    echo "DIFFERENT: $name" >&2
    local x=$report/$name
    mkdir -p "$x/a" "$x/b"
    (cd "$x/a" && ar x "$a/$name") && (cd "$x/b" && ar x "$b/$name")
    diff <(ar tv "$a/$name") <(ar tv "$b/$name") | sed 's/^/  ar header: /' >&2 || true
    for member in $(ls "$x/a"); do
      cmp -s "$x/a/$member" "$x/b/$member" && continue
      echo "  member $member differs" >&2
      case $member in
        *.tar*)
          diff <(tar -tvf "$x/a/$member" --full-time) <(tar -tvf "$x/b/$member" --full-time) \
            | sed 's/^/    listing: /' >&2 || true
          mkdir -p "$x/a.$member" "$x/b.$member"
          tar -xf "$x/a/$member" -C "$x/a.$member" && tar -xf "$x/b/$member" -C "$x/b.$member"
          diff -rq "$x/a.$member" "$x/b.$member" | sed 's/^/    content: /' >&2 || true;;
      esac
    done
    if command -v diffoscope >/dev/null; then
      timeout 300 diffoscope --text "$x/diffoscope.txt" "$a/$name" "$b/$name" >/dev/null 2>&1 || true
      head -n 80 "$x/diffoscope.txt" >&2 || true
    fi
  done
  [ $differ = 0 ] || fail "the packages differ (details in $report)"
}
