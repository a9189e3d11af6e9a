#!/usr/bin/env bash
# scripts/test, copied with scripts/build and scripts/test-sanitized into a
# scratch project whose tests fail on purpose in one half or the other: both
# halves always run, the end says which half failed and then shows CTest's
# summaries, the failing half's last, and the exit status is not 0 when
# either half failed.
set -euo pipefail
source_root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# $1: where the scratch project goes; $2: which half breaks (ordinary,
# sanitizer, ordinary-build or none).
make_project() {
  local dir=$1 broken=$2
  mkdir -p "$dir/scripts"
  cp "$source_root/scripts/test" "$source_root/scripts/build" "$source_root/scripts/test-sanitized" \
     "$dir/scripts/"
  printf '#!/bin/sh\necho "install-deps: nothing to install here"\n' > "$dir/scripts/install-deps"
  chmod +x "$dir/scripts/install-deps"
  cat > "$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(scratch LANGUAGES NONE)
option(TEKRUM_SANITIZE "" OFF)
set(broken "$broken")
if(broken STREQUAL "ordinary-build" AND NOT TEKRUM_SANITIZE)
  message(FATAL_ERROR "this build is broken on purpose")
endif()
enable_testing()
add_test(NAME passes COMMAND true)
if((broken STREQUAL "ordinary" AND NOT TEKRUM_SANITIZE) OR (broken STREQUAL "sanitizer" AND TEKRUM_SANITIZE))
  add_test(NAME fails_on_purpose COMMAND false)
endif()
CMAKE
}

# broken half | exit 0? | the line that says which half failed | the last summary
cases=(
  "ordinary|no|test: the ordinary half failed; its summary comes last|50% tests passed, 1 tests failed out of 2"
  "sanitizer|no|test: the sanitizer half failed; its summary comes last|50% tests passed, 1 tests failed out of 2"
  "ordinary-build|no|test: the ordinary half failed; its summary comes last|(no CTest summary"
  "none|yes|test: both halves passed|100% tests passed, 0 tests failed out of 1"
)
for row in "${cases[@]}"; do
  IFS='|' read -r broken passes verdict last_summary <<<"$row"
  dir=$work/$broken
  make_project "$dir" "$broken"
  status=0
  (cd "$dir" && env -u BUILD_DIR -u SANITIZE_BUILD_DIR scripts/test) >"$dir/out" 2>&1 || status=$?
  out=$dir/out

  if [ "$passes" = yes ]; then
    [ "$status" -eq 0 ] || fail "$broken: exit $status where both halves pass"
  else
    [ "$status" -ne 0 ] || fail "$broken: exit 0 with a failing half"
  fi
  grep -q "^test-sanitized: running ctest" "$out" || fail "$broken: the sanitizer half never ran"
  grep -qxF "$verdict" "$out" || fail "$broken: no line '$verdict' in: $(cat "$out")"
  ordinary_line="test: ordinary half ($dir/build): $([ "$broken" = ordinary ] || [ "$broken" = ordinary-build ] && echo 'FAILED (exit' || echo passed)"
  grep -qF "$ordinary_line" "$out" || fail "$broken: no '$ordinary_line' in: $(cat "$out")"
  # CI reads the end: after the last summary's first line only CTest speaks.
  start=$(grep -n -F "$last_summary" "$out" | tail -n 1 | cut -d: -f1)
  [ -n "$start" ] || fail "$broken: no '$last_summary' in: $(cat "$out")"
  if tail -n "+$((start + 1))" "$out" | grep -q "^test: "; then
    fail "$broken: the output does not end with the summary: $(tail -n 12 "$out")"
  fi
  for half in ordinary sanitizer; do
    grep -q "^test: summary of the $half half" "$out" || fail "$broken: no summary of the $half half at the end"
  done
  echo "$broken: exit $status, '$verdict'"
done
