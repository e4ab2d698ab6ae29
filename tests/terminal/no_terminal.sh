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
grep -q "set TERM to your terminal's type" "$work/err.dumb" || fail "TERM=dumb does not say what to set: $(cat "$work/err.dumb")"
grep -q -- "--script" "$work/err.dumb" && fail "TERM=dumb names a developer option: $(cat "$work/err.dumb")"
env -u TERM "$prog" < /dev/null > /dev/null 2> "$work/err.unset"
grep -q "TERM is not set.*set TERM to your terminal's type" "$work/err.unset" || fail "TERM unset: $(cat "$work/err.unset")"

# A speaker that cannot be had is said before the title, on the screen, not
# only after the exit.
mkdir -p "$work/runtime"
tm send-keys -l "clear; env -u PULSE_SERVER XDG_RUNTIME_DIR='$work/runtime' '$prog' --sound speaker"
tm send-keys Enter
wait_for "no sound server is running" 10 || fail "no notice that the speaker cannot be had"
screen_text | grep -qF "KESTRAVON" && fail "the title came before the notice could be read"
wait_for "KESTRAVON PLANWORK" 15 || fail "no title after the notice"
tm send-keys x
wait_for " BUSINESS PLAN MENU " 20 || fail "no main menu"
tm send-keys 8
wait_gone " BUSINESS PLAN MENU " 10 || fail "8 did not leave the main menu"
sleep 0.5
tm send-keys x
wait_for '$' 10 || fail "no shell after the program"
echo "PASS"
