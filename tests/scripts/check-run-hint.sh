#!/usr/bin/env bash
# scripts/run without any display, from the project's folder: one line that
# names the command to repeat from there under a virtual X server, as it was
# typed (with its arguments), and exit status 1; the program is not started.
set -euo pipefail
source_root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/app"
cp "$source_root/scripts/run" "$work/scripts/"
for step in install-deps build; do
  printf '#!/bin/sh\n' > "$work/scripts/$step"
  chmod +x "$work/scripts/$step"
done
printf '#!/bin/sh\necho started\n' > "$work/build/app/tekrumpalvo"
chmod +x "$work/build/app/tekrumpalvo"

status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u BUILD_DIR \
   scripts/run "my file.txt") >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit $status"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "not one line: $(cat "$work/err")"
grep -qF 'xvfb-run -a scripts/run my\ file.txt' "$work/err" || fail "no command to repeat: $(cat "$work/err")"
if grep -q "tekrumpalvo" "$work/err" "$work/out"; then fail "names the program or started it: $(cat "$work/err" "$work/out")"; fi
echo "without a display: $(cat "$work/err")"

# With a display the program is started, by its full path.
(cd "$work" && env -u BUILD_DIR DISPLAY=:99 scripts/run) >"$work/out" 2>"$work/err" || fail "with a display: $(cat "$work/err")"
grep -qx started "$work/out" || fail "the program was not started: $(cat "$work/out")"
