#!/usr/bin/env bash
# Starts the program under Xvfb with a document file on its command line,
# ends it through ﾌｧｲﾙ > ｱﾌﾟﾘｹｰｼｮﾝの終了 (Alt+F, X) and checks that it left
# exit code 0 and the file as File1 of its profile.
#
#   start-open-exit.sh PROGRAM WINDOW_CLASS
set -u
program=$1
window_class=$2

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
    echo "startup-smoke: Xvfb or xdotool missing, skipped"
    exit 77
}

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "startup-smoke: FAIL: $*"
    exit 1
}

# Runs until the condition holds, for at most $1 tenths of a second.
wait_until() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

running() { kill -0 "$program_pid" 2>/dev/null; }
ended() { ! running; }

# A display number of the server's own choosing: other X servers may run here.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
document="$work/race-notes.txt"
echo "a document the program never reads" >"$document"
profile="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/TekRumPalvo.conf"

(cd "$(dirname "$program")" && exec "$program" "$document") &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^TekRumPalvo$' | head -n 1)
[ -n "$window" ] || fail "the main window did not appear"
# Without a window manager nothing gives the window the keyboard.
xdotool windowfocus --sync "$window"

# The menu's window appears beside the main window; X goes to it only then.
shown() { xdotool search --onlyvisible --class "$window_class" 2>/dev/null | wc -l; }
before=$(shown)
xdotool key --clearmodifiers alt+f
menu_open() { [ "$(shown)" -gt "$before" ]; }
wait_until 100 menu_open || fail "Alt+F opened no ﾌｧｲﾙ menu"
xdotool key x
wait_until 100 ended || fail "X in the ﾌｧｲﾙ menu did not end the program"

wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
[ -f "$profile" ] || fail "no profile at $profile"
grep -qxF "File1=$document" "$profile" || fail "File1 is not $document: $(cat "$profile")"
echo "startup-smoke: exit code 0, File1=$document"
