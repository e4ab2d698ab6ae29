#!/usr/bin/env bash
# planwork on a real terminal (tmux, 80x25): start-up, the main menu's frame
# and colours, the highlight bar, the exit, and the shell as it was after.
source "$(dirname "$0")/common.bash"

start_shell 80 25 xterm-256color
run_program
wait_for "KESTRAVON PLANWORK" 15 || fail "the title sequence did not show"
tm send-keys x  # ends the start-up wait
wait_for " BUSINESS PLAN MENU " 20 || fail "no main menu"

screen_text | grep -qE "─ BUSINESS PLAN MENU ─" || fail "the menu title is not in its frame"
screen_text | grep -qE "║ +1\. Write A New Business Plan +║" || fail "no double-line frame around the items"
screen_text | grep -qE "║ +8\. Exit To DOS +║" || fail "the exit item is missing"
# DOS colours as ANSI ones: the frame yellow (14) on blue (1), the bar blue on light grey.
[ "$(style_at "╓")" = "93 44" ] || fail "frame colours: $(style_at "╓"), wanted yellow on blue (93 44)"
wait_style "1. Write A New Business Plan" "34 47" 5 || fail "the bar is not on the first item: $(style_at "1. Write A New")"
[ "$(style_at "2. Rewrite An Existing Plan")" != "34 47" ] || fail "the second item is highlighted too"

tm send-keys Down
wait_style "2. Rewrite An Existing Plan" "34 47" 5 || fail "Down did not move the bar"
[ "$(style_at "1. Write A New Business Plan")" != "34 47" ] || fail "the bar stayed on the first item"
tm send-keys Up
wait_style "1. Write A New Business Plan" "34 47" 5 || fail "Up did not move the bar back"

tm send-keys 8
wait_gone " BUSINESS PLAN MENU " 10 || fail "8 did not leave the main menu"
sleep 0.5
tm send-keys -l "xzzz"  # the farewell screen's key, and keys nobody reads
status=$(wait_exit 10) || fail "the program did not end"
[ "$status" = "EXIT=0" ] || fail "exit status: $status"
cmp -s "$work/modes.before" "$work/modes.after" || fail "terminal modes not restored"

wait_for '$' 5 || fail "no shell prompt after the program"
screen_text | grep -qF "BUSINESS PLAN" && fail "the program's page is still on the screen"
screen_text | grep -qF "zzz" && fail "unread keys reached the shell"
tm send-keys -l 'echo "ok-$((6 * 7))"'
tm send-keys Enter
wait_for "ok-42" 5 || fail "the shell does not work after the program"
echo "PASS"
