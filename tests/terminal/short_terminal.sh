#!/usr/bin/env bash
# planwork on an 80x24 terminal, one row short of its page: the whole tour
# (tour.keys) typed key by key. At every wait for a key the terminal must
# show 24 consecutive rows of the page the program holds (PLANWORK_PAGE_LOG
# writes it), with the cursor where the page has it, a shown cursor and an
# open menu always in view. The pages are those of a --script run of the
# same keys. Below 80x24 the request to enlarge shows and keys are not acted on.
source "$(dirname "$0")/common.bash"

tour="$(dirname "$0")/tour.keys"
mkdir -p "$work/run" "$work/state"

# The same keys as a key script, a snapshot at each wait for a key.
python3 -c 'import re, sys; print(re.sub(r"\{[^}]*\}|[^{}\n]",
  lambda m: m[0] if m[0][1:2] == "#" or m[0][1:5].lower() == "wait" else m[0] + "{Snap}",
  open(sys.argv[1]).read()))' "$tour" > "$work/tour-snaps.keys"
(cd "$work/run" && HOME="$work" XDG_STATE_HOME="$work/state" "$prog" --printer "$work/run/printout.txt" --script "$work/tour-snaps.keys" \
  --dump "$work/script.dump" 2> "$work/script.err") || fail "the tour as a key script: status $? $(cat "$work/script.err")"
mv "$work/run/printout.txt" "$work/script-printout.txt" || fail "the key script's run printed nothing"
rm -rf "$work/run" && mkdir "$work/run"  # the terminal's run in the same directory

tm new-session -d -x 80 -y 24 \
  "cd '$work/run' && env TERM=screen-256color LC_ALL=C.UTF-8 HOME='$work' XDG_STATE_HOME='$work/state' \
   PLANWORK_PAGE_LOG='$work/pages.log' '$prog' --sound off --printer '$work/run/printout.txt'; \
   echo \"EXIT=\$?\" > '$work/exit'; sleep 60" || fail "tmux would not start"
wait_for "KESTRAVON PLANWORK" 15 || fail "the title did not show"

python3 - "$sock" "$tour" "$work" <<'PY' || exit 1
import os, re, subprocess, sys, time

sock, tour, work = sys.argv[1:4]
TMUX_KEYS = {"enter": "Enter", "esc": "Escape", "f1": "F1", "f2": "F2", "f10": "F10", "up": "Up", "down": "Down",
             "backspace": "BSpace", "tab": "Tab", "space": "Space", "left": "Left", "right": "Right"}

def tm(*args):
    return subprocess.run(["tmux", "-L", sock, "-f", "/dev/null", *args], capture_output=True, text=True).stdout

def fail(msg):
    print("FAIL:", msg)
    print("--- the screen:")
    print(tm("capture-pane", "-p"))
    sys.exit(1)

# The keys: one character each, {Name} a named key, comments and waits left out.
keys = []
text = open(tour, encoding="utf-8").read()
for m in re.finditer(r"\{([^}]*)\}|(\n)|(.)", text, re.S):
    if m.group(1) is not None:
        name = m.group(1).strip()
        if name == "# shrink":
            keys.append(("shrink", None))
        elif not name.startswith("#") and not name.lower().startswith("wait"):
            keys.append(("key", TMUX_KEYS[name.lower()]))
    elif m.group(3) is not None:
        keys.append(("char", m.group(3)))

def parse_pages(text, with_view=False):
    pages = []
    for block in text.split("screen\n")[1:]:
        lines = block.split("\n")
        cursor = next((l for l in lines if l.startswith("cursor ")), "").split()
        view = next((int(l.split()[1]) for l in lines if l.startswith("view ")), None)
        if len(cursor) < 4 or (with_view and view is None):
            break  # still being written
        pages.append({"rows": lines[:25], "cursor": (int(cursor[1]), int(cursor[2]), cursor[3] == "shown"),
                      "view": view})
    return pages

def logged():
    try:
        return parse_pages(open(os.path.join(work, "pages.log"), encoding="utf-8", errors="replace").read(), True)
    except FileNotFoundError:
        return []

def wait_pages(n, limit=20):
    end = time.time() + limit
    while time.time() < end:
        pages = logged()
        if len(pages) >= n:
            return pages
        time.sleep(0.01)
    return None

def terminal():
    rows = tm("capture-pane", "-p").split("\n")[:24]
    x, y, flag = tm("display", "-p", "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
    return [r.rstrip() for r in rows], (int(x), int(y), flag == "1")

def check(page, what):
    v = page["view"]
    if v not in (0, 1):
        fail(f"{what}: the log names no view")
    col, row, shown = page["cursor"]
    if shown and not v <= row < v + 24:
        fail(f"{what}: the cursor's row {row} is out of view (rows {v}-{v + 23})")
    if not (shown and row in (0, 24)):
        for r, line in enumerate(page["rows"]):
            if ("╓" in line or "╙" in line) and not v <= r < v + 24:
                fail(f"{what}: the menu's row {r} is out of view")
    want = [r.rstrip() for r in page["rows"][v:v + 24]]
    want_cursor = (col, row - v, True) if shown else None
    end = time.time() + 5
    while True:
        rows, cursor = terminal()
        same_cursor = cursor == want_cursor if shown else not cursor[2]
        if rows == want and same_cursor:
            return
        if time.time() > end:
            bad = next(i for i in range(24) if i >= len(rows) or rows[i] != want[i]) if rows != want else None
            fail(f"{what}: the terminal is not page rows {v}-{v + 23}" +
                 (f" (row {bad + v}: {want[bad]!r} shows {rows[bad]!r})" if bad is not None else "") +
                 f"; cursor {cursor}, page {page['cursor']}")
        time.sleep(0.02)

def send(kind, value):
    if kind == "char":
        tm("send-keys", "-l", value)
    else:
        tm("send-keys", value)

views = set()
count = 0
typed = [k for k in keys if k[0] != "shrink"]
for i, (kind, value) in enumerate(keys):
    if kind == "shrink":
        # Too small: the request shows, and a key typed meanwhile is not acted on.
        before = logged()
        for size in (("80", "23"), ("79", "24")):
            tm("resize-window", "-x", size[0], "-y", size[1])
            end = time.time() + 10
            while "Please enlarge the terminal" not in tm("capture-pane", "-p"):
                if time.time() > end:
                    fail(f"no request to enlarge at {size[0]}x{size[1]}")
                time.sleep(0.05)
            if "80 x 24" not in tm("capture-pane", "-p"):
                fail("the request does not say 80 x 24")
            tm("send-keys", "-l", "2")  # would start the rewrite
            time.sleep(0.5)
        tm("resize-window", "-x", "80", "-y", "24")
        time.sleep(0.5)
        if len(logged()) != len(before):
            fail("a key typed while the terminal was too small was acted on")
        check(before[-1], "back at 80x24")
        continue
    last = i == len(keys) - 1
    send(kind, value)
    if last:
        break
    count += 1
    pages = wait_pages(count)
    if pages is None:
        fail(f"key {count} ({value!r}) led to no wait for a key")
    if len(pages) > count:
        fail(f"key {count} ({value!r}) led to {len(pages) - count + 1} waits")
    check(pages[-1], f"after key {count} ({value!r})")
    views.add(pages[-1]["view"])

end = time.time() + 10
while not os.path.exists(os.path.join(work, "exit")):
    if time.time() > end:
        fail("the program did not end after the tour")
    time.sleep(0.05)
status = open(os.path.join(work, "exit")).read().strip()
if status != "EXIT=0":
    fail(f"exit status: {status}")
if views != {0, 1}:
    fail(f"the tour showed only views {views}: the rule was not put to the test")

# The pages the terminal waited at are the pages of the key script's run.
scripted = parse_pages(open(os.path.join(work, "script.dump"), encoding="utf-8").read())
pages = logged()
if len(scripted) < len(pages):
    fail(f"the key script's run waited {len(scripted)} times, the terminal's {len(pages)}")
for n, (a, b) in enumerate(zip(pages, scripted)):
    if a["rows"] != b["rows"] or a["cursor"] != b["cursor"]:
        diff = [(r, x, y) for r, (x, y) in enumerate(zip(a["rows"], b["rows"])) if x != y][:1]
        fail(f"wait {n + 1}: the terminal's page differs from the key script's: {diff}, cursor {a['cursor']} {b['cursor']}")
print(f"{len(pages)} waits checked")
PY
cmp -s "$work/run/printout.txt" "$work/script-printout.txt" || fail "the printouts differ from the key script's"
echo "PASS"
