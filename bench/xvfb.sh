# Sourced by the measuring scripts: starts an Xvfb server of the script's own
# on a free display and ends it, and removes $work, when the script exits.
# Sets work (a scratch folder), display and xvfb_pid.
work=$(mktemp -d)
xvfb_pid=
xvfb_cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap xvfb_cleanup EXIT
trap 'exit 130' INT TERM

# The server picks a free display number and writes it once it accepts clients.
exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {displayfd}>&-
for _ in $(seq 150); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
display=:$(tr -d '\n' <"$work/display")
[ "$display" != ":" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
echo "$(basename "$0"): Xvfb on $display (pid $xvfb_pid)"
