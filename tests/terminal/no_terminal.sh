#!/usr/bin/env bash
# Without a terminal (no controlling tty, or a terminal type that cannot
# place the cursor) planwork ends at once with a clear message and status 1.
source "$(dirname "$0")/common.bash"

cd "$prog_dir" || fail "no program directory"
timeout 10 setsid -w "$prog" < /dev/null > "$work/out" 2> "$work/err"
status=$?
[ "$status" = 1 ] || fail "status $status without a terminal"
grep -q "no terminal" "$work/err" || fail "message without a terminal: $(cat "$work/err")"

start_shell 80 25 xterm-256color
tm send-keys -l "TERM=dumb '$prog' 2> '$work/err.dumb'; echo \"EXIT=\$?\" > '$work/exit'"
tm send-keys Enter
for ((i = 0; i < 100; i++)); do [ -s "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=1" ] || fail "TERM=dumb: $(cat "$work/exit" 2>/dev/null)"
grep -q "dumb" "$work/err.dumb" || fail "message for TERM=dumb: $(cat "$work/err.dumb")"
echo "PASS"
