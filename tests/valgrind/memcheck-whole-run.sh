#!/usr/bin/env bash
# Runs PROGRAM (the program with its whole-run scenario) once under memcheck,
# headless, with a home and settings folder of its own. Fails on any invalid
# access or use of uninitialised memory, and on any definite or indirect leak
# that SUPPRESSIONS does not name; fails too when the scenario did not end
# through the exit command with status 0.
#
#   memcheck-whole-run.sh PROGRAM SUPPRESSIONS
set -u
program=$1
suppressions=$2

command -v valgrind >/dev/null || {
    echo "memcheck: valgrind missing, skipped"
    exit 77
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

# Memcheck's own status for errors, apart from anything the program returns.
memcheck_errors=99
log="$work/memcheck.log"
start=$(date +%s)
# The toolkit compiles its regular expressions to machine code by default;
# memcheck cannot follow that code and reports conditional jumps on
# uninitialised values inside it (frames without any object, "???"), which
# no suppression can name without matching everything. The interpreter the
# toolkit falls back to runs the same expressions where memcheck sees them.
env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CACHE_HOME="$work/home/.cache" QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=$memcheck_errors \
    --num-callers=40 --suppressions="$suppressions" --gen-suppressions=all \
    --log-file="$log" "$program" 2>"$work/program.err"
status=$?
end=$(date +%s)

cat "$work/program.err"
echo "memcheck: status $status after $((end - start)) s"
if [ "$status" -ne 0 ]; then
    cat "$log"
    [ "$status" -eq "$memcheck_errors" ] && echo "memcheck: FAIL: memcheck found errors (log above)"
    [ "$status" -ne "$memcheck_errors" ] && echo "memcheck: FAIL: the run ended with status $status"
    exit 1
fi
grep -q '^whole run: exit command$' "$work/program.err" || {
    echo "memcheck: FAIL: the run ended before its exit command"
    exit 1
}
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|suppressed:' "$log"
