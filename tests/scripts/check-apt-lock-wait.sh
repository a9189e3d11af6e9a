#!/usr/bin/env bash
# scripts/install-deps where another package manager holds apt's lock: a
# scratch copy, with an apt-get of this test's own first on the PATH that
# fails as apt-get does while the lock is held ("Could not get lock", exit
# 100) for its first N runs. The set-up waits, saying so, and goes on once
# the lock is free; it gives up after its bound with a line that says what
# to do; any other failure of apt-get ends it at once.
set -euo pipefail
source_root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin"
cp "$source_root/scripts/install-deps" "$work/scripts/"

# One package is missing, whatever the machine holds.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
case "$*" in *xvfb*) exit 1 ;; esac
printf 'install ok installed'
STUB
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
# Each run counts itself; runs up to $LOCKED_RUNS find the lock held, then
# $THEN says what happens.
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
n=$(($(cat "$COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" > "$COUNT"
echo "apt-get $*" >> "$RUNS"
if [ "$n" -le "$LOCKED_RUNS" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
if [ "$THEN" = fail ]; then
  echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease" >&2
  exit 100
fi
exit 0
STUB
chmod +x "$work/bin/"*

# name | runs that find the lock held | then | lock wait bound (s) | exit | says | apt-get runs
cases=(
  "lock freed after two tries|2|ok|300|0|waiting for it to finish|4"
  "lock never freed|1000|ok|5|100|still holds it; let it finish, then run this command again|2"
  "another failure|0|fail|300|100|Failed to fetch|1"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name locked then bound want_status says want_runs <<<"$row"
  rm -f "$work/count" "$work/runs"
  status=0
  start=$SECONDS
  env PATH="$work/bin:$PATH" COUNT="$work/count" RUNS="$work/runs" LOCKED_RUNS="$locked" \
      THEN="$then" TEKRUM_APT_LOCK_WAIT="$bound" "$work/scripts/install-deps" \
      >"$work/out" 2>&1 || status=$?
  took=$((SECONDS - start))
  [ "$status" -eq "$want_status" ] || fail "$name: exit $status, not $want_status: $(cat "$work/out")"
  grep -qF "$says" "$work/out" || fail "$name: no '$says' in: $(cat "$work/out")"
  runs=$(wc -l < "$work/runs")
  [ "$runs" -eq "$want_runs" ] || fail "$name: apt-get ran $runs times, not $want_runs: $(cat "$work/runs")"
  if [ "$locked" -gt 0 ]; then
    grep -qF "held by process 4242 (apt)" "$work/out" || fail "$name: the lock's holder is not named"
  else
    if grep -q "waiting" "$work/out"; then fail "$name: waited for a lock nobody held"; fi
  fi
  [ "$took" -le $((bound + 20)) ] || fail "$name: took $took s"
  echo "$name: exit $status after ${took} s, apt-get ran $runs times"
done
# Where it went on, the package was asked for.
grep -q "install -y -q --no-install-recommends xvfb" <(env PATH="$work/bin:$PATH" COUNT="$work/c2" \
  RUNS=/dev/stdout LOCKED_RUNS=0 THEN=ok "$work/scripts/install-deps" 2>/dev/null) \
  || fail "the missing package was not installed"
