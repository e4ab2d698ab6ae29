# Shared by the terminal tests (sourced, not a test itself): a private tmux
# server, a shell in its one pane, and ways to wait for and read the screen.
# Each script is run as: bash SCRIPT PATH_TO_planwork

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: terminal test not run"
  exit 0
fi
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: bash $0 PATH_TO_planwork" >&2
  exit 2
fi
prog=$(readlink -f "$1")
prog_dir=$(dirname "$prog")
sock=planwork-$$
unset TMUX  # a server of its own, also when the tests run inside tmux
work=$(mktemp -d)
export XDG_STATE_HOME="$work/state"  # the recovery store of the program under test

tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# The pane shown: the current one, or $target when a test sets it.
screen_text() { tm capture-pane -p ${target:+-t "$target"}; }
screen_sgr() { tm capture-pane -p -e ${target:+-t "$target"}; }

fail() {
  echo "FAIL: $*"
  echo "--- the screen:"
  screen_text
  exit 1
}

# wait_for TEXT [SECONDS]: until the screen shows TEXT (a fixed string).
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

# wait_gone TEXT [SECONDS]: until TEXT is no longer on the screen.
wait_gone() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    screen_text | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  return 1
}

# style_at TEXT: the SGR foreground and background codes in force where TEXT
# first shows, as "FG BG" (39/49 for the terminal's defaults).
style_at() {
  screen_sgr | python3 -c '
import re, sys
text = sys.argv[1]
fg, bg = 39, 49
data = sys.stdin.buffer.read().decode("utf-8", "replace")
pos = 0
for m in re.finditer(r"\x1b\[([0-9;:]*)m|([^\x1b]+)", data):
    if m.group(2) is not None:
        if text in m.group(2):
            print(fg, bg)
            sys.exit(0)
        continue
    codes = [int(c) if c else 0 for c in re.split("[;:]", m.group(1))]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0: fg, bg = 39, 49
        elif 30 <= c <= 37 or 90 <= c <= 97 or c == 39: fg = c
        elif 40 <= c <= 47 or 100 <= c <= 107 or c == 49: bg = c
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            n = codes[i + 2]
            code = (30 if n < 8 else 82) + n if n < 16 else 1000 + n
            if c == 38: fg = code
            else: bg = code + 10
            i += 2
        i += 1
print("none")
' "$1"
}

# wait_style TEXT "FG BG" [SECONDS]: until TEXT shows in those colours.
wait_style() {
  local text=$1 want=$2 limit=${3:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    [ "$(style_at "$text")" = "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

# start_shell COLS ROWS TERM: a plain interactive shell in the program's directory.
start_shell() {
  tm new-session -d -x "$1" -y "$2" \
    "cd '$prog_dir' && exec env TERM=$3 LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i" ||
    fail "tmux would not start"
  wait_for '$' 10 || fail "no shell prompt"
}

# run_program: starts planwork from the shell; its exit status goes to $work/exit.
run_program() {
  tm send-keys -l "stty -g > '$work/modes.before'; '$prog'; echo \"EXIT=\$?\" > '$work/exit'; stty -g > '$work/modes.after'"
  tm send-keys Enter
}

# wait_exit [SECONDS]: until the program has ended; prints its exit line.
wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    [ -s "$work/modes.after" ] && { cat "$work/exit"; return 0; }
    sleep 0.1
  done
  return 1
}
