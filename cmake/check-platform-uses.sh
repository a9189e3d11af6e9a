#!/bin/sh
# check-platform-uses.sh <nm> <folder> <archive> <stamp> <entry>...
# Each <entry> is direct=<folder>:<archive> for a folder the library names
# after USES, or below=<folder>:<archive> for one it reaches only through
# those. Compares what the library's objects leave undefined with what each of
# them defines, and fails when a named folder gives the library nothing (an
# entry too many) or when the library takes a symbol from a folder it does not
# name (an entry missing, which the link only forgives because another folder
# brings it along). Touches <stamp> when every entry holds.
set -eu
nm=$1 folder=$2 archive=$3 stamp=$4
shift 4
rm -f "$stamp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "<name> <type> ..." lines; archive members' headers have one field. Defined
# global symbols are the upper-case types other than U, and u (unique) and i
# (indirect); a weak reference (w, v) pulls in nothing, so only U counts as
# a use.
"$nm" -P -g "$archive" >"$work/self"
: >"$work/others"
for entry in "$@"; do
  kind=${entry%%=*}
  rest=${entry#*=}
  name=${rest%%:*}
  file=${rest#*:}
  # Read in full first: a library nm could not read must fail here, not
  # look like one that defines nothing.
  "$nm" -P -g --defined-only "$file" >"$work/defined"
  awk -v kind="$kind" -v name="$name" \
    'NF >= 2 && ($2 ~ /^[A-TV-Z]$/ || $2 == "u" || $2 == "i") { print kind, name, $2, $1 }' \
    "$work/defined" >>"$work/others"
done

awk -v folder="$folder" '
  FNR == NR {
    # Another folder: kind, name, type, symbol.
    if ($1 == "direct" && !($2 in named)) { named[$2] = 1; order[++count] = $2 }
    defined_in[$4] = defined_in[$4] " " $2
    strong[$2, $4] = ($3 ~ /^[TDBR]$/)
    next
  }
  NF >= 2 && $2 == "U" { wanted[$1] = 1; next }
  NF >= 2 && ($2 ~ /^[A-TV-Z]$/ || $2 == "u" || $2 == "i") { own[$1] = 1 }
  END {
    for (symbol in wanted) {
      if (symbol in own || !(symbol in defined_in))
        continue
      n = split(defined_in[symbol], libraries, " ")
      by_named = 0
      for (i = 1; i <= n; ++i)
        if (libraries[i] in named) { used[libraries[i]] = 1; by_named = 1 }
      if (by_named)
        continue
      # Only a strong definition says where a symbol lives: an inline
      # function or a template is defined weakly wherever it is used.
      for (i = 1; i <= n; ++i)
        if (strong[libraries[i], symbol] && !(libraries[i] in missing))
          missing[libraries[i]] = symbol
    }
    failed = 0
    for (i = 1; i <= count; ++i) {
      if (!(order[i] in used)) {
        printf "platform/%s/CMakeLists.txt: %s USES %s, but links none of its symbols: remove %s from its USES entries\n", folder, folder, order[i], order[i]
        failed = 1
      }
    }
    for (library in missing) {
      printf "platform/%s/CMakeLists.txt: %s takes %s from %s without naming %s after USES: add the entry\n", folder, folder, missing[library], library, library
      failed = 1
    }
    exit failed
  }
' "$work/others" "$work/self" >"$work/report" || {
  if command -v c++filt >/dev/null 2>&1; then c++filt <"$work/report"; else cat "$work/report"; fi >&2
  exit 1
}
touch "$stamp"
