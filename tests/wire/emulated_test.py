#!/usr/bin/env python3
"""The terminal writer's bytes on a terminal emulator: a scripted walk (the
one bench/wire_measure.py measures) replayed through the writer for each
terminal the real-terminal tests cover, fed to pyte, and every step's
emulated screen compared with the page the program held, cell by cell,
colours included.

  emulated_test.py BUILD_DIR SOURCE_DIR

pyte does not know REP (CSI n b), which the writer uses on terminals that
have it, and erases only cells it has drawn: the emulator here is taught
both (see Emulator).
"""
import os
import subprocess
import sys
import tempfile

import pyte

TERMS = {"xterm-256color": True, "screen-256color": False, "linux": True}  # bce
ANSI_OF_DOS = [0, 4, 2, 6, 1, 5, 3, 7]
NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


class Emulator(pyte.Screen):
    """pyte's screen with what a terminal of these descriptions does and pyte
    leaves out: REP repeats the character last drawn; an erase fills every
    cell it covers (pyte's touches only cells written before), in the
    current background where the terminal has bce and in the default colours
    where it has not; the bright colours 90-97 and 100-107 are colours of
    their own ("bright" + name), not bold; blink is kept (in `italics`, which
    the writer never sets)."""
    last = " "

    def __init__(self, columns, lines, bce):
        super().__init__(columns, lines)
        self.bce = bce

    def draw(self, data):
        super().draw(data)
        if data:
            self.last = data[-1]

    def repeat_last(self, count=1, *args, **kwargs):
        self.draw(self.last * max(count, 1))

    def erased(self):
        return self.cursor.attrs if self.bce else self.default_char

    def erase_in_display(self, how=0, *args, **kwargs):
        if how == 0:
            self.erase_in_line(0)
            rows = range(self.cursor.y + 1, self.lines)
        elif how == 1:
            self.erase_in_line(1)
            rows = range(self.cursor.y)
        else:
            rows = range(self.lines)
        for y in rows:
            for x in range(self.columns):
                self.buffer[y][x] = self.erased()

    def erase_in_line(self, how=0, *args, **kwargs):
        xs = {0: range(self.cursor.x, self.columns), 1: range(self.cursor.x + 1)}.get(how, range(self.columns))
        for x in xs:
            self.buffer[self.cursor.y][x] = self.erased()

    def erase_characters(self, count=None):
        for x in range(self.cursor.x, min(self.cursor.x + (count or 1), self.columns)):
            self.buffer[self.cursor.y][x] = self.erased()

    def select_graphic_rendition(self, *attrs):
        a = self.cursor.attrs
        for code in attrs or (0,):
            if code == 0:
                a = self.default_char
            elif code in (1, 22):
                a = a._replace(bold=code == 1)
            elif code in (4, 24):
                a = a._replace(underscore=code == 4)
            elif code in (5, 25):
                a = a._replace(italics=code == 5)
            elif code in (7, 27):
                a = a._replace(reverse=code == 7)
            elif 30 <= code <= 37:
                a = a._replace(fg=NAMES[code - 30])
            elif 90 <= code <= 97:
                a = a._replace(fg="bright" + NAMES[code - 90])
            elif 40 <= code <= 47:
                a = a._replace(bg=NAMES[code - 40])
            elif 100 <= code <= 107:
                a = a._replace(bg="bright" + NAMES[code - 100])
        self.cursor.attrs = a


class EmulatorStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last")


def read_dump(path):
    pages = []
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        if lines[i] != "screen":
            i += 1
            continue
        chars = lines[i + 1:i + 26]
        attrs = [bytes.fromhex(l) for l in lines[i + 27:i + 52]]
        pages.append((chars, attrs))
        i += 53
    return pages


def read_stream(path):
    data = open(path, "rb").read()
    steps, i = [], 0
    while i < len(data):
        nl = data.index(b"\n", i)
        n = int(data[i:nl].split()[2])
        steps.append(data[nl + 1:nl + 1 + n])
        i = nl + 1 + n
    return steps


def expected(ch, attr):
    """How a cell of the page shows (the blink switch on, as every screen
    sets it): character, foreground, background, blink."""
    fg = ("bright" if attr & 0x08 else "") + NAMES[ANSI_OF_DOS[attr & 7]]
    bg = NAMES[ANSI_OF_DOS[(attr >> 4) & 7]]
    return ch, fg, bg, bool(attr & 0x80)


def compare(screen, page, term, step):
    chars, attrs = page
    for row in range(25):
        for col in range(80):
            ch, fg, bg, blink = expected(chars[row][col], attrs[row][col])
            got = screen.buffer[row][col]
            blank = ch == " "
            if got.data != ch or got.bg != bg or got.reverse or got.underscore or got.bold or \
                    (not blank and (got.fg != fg or got.italics != blink)):
                return (f"{term}, step {step}, row {row} column {col}: the page holds "
                        f"{ch!r} {fg} on {bg}{' blinking' if blink else ''}, the emulator shows "
                        f"{got.data!r} {got.fg} on {got.bg}{' blinking' if got.italics else ''}"
                        f"{' bold' if got.bold else ''}{' reverse' if got.reverse else ''}"
                        f"{' underlined' if got.underscore else ''}")
    return None


def main():
    build, source = sys.argv[1], sys.argv[2]
    sys.path.insert(0, os.path.join(source, "bench"))
    import wire_measure
    steps = wire_measure.walk()
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        keys = os.path.join(tmp, "walk.keys")
        with open(keys, "w") as f:
            f.write("".join(k + "{Snap}" for _, k in steps))
        dump = os.path.join(tmp, "walk.dump")
        subprocess.run([os.path.join(build, "planwork"), "--script", keys, "--dump", dump], cwd=build,
                       env=dict(os.environ, XDG_STATE_HOME=tmp), check=True, capture_output=True)
        pages = read_dump(dump)
        assert len(pages) == len(steps), (len(pages), len(steps))
        for term, bce in TERMS.items():
            stream = os.path.join(tmp, term + ".bytes")
            # As on a terminal of its own, not inside a multiplexer (where REP is not trusted).
            outside = {k: v for k, v in os.environ.items() if k not in ("TMUX", "STY")}
            subprocess.run([os.path.join(build, "wire_replay"), term, dump, "--stream", stream], check=True,
                           capture_output=True, env=outside)
            screen = Emulator(80, 25, bce)
            feed = EmulatorStream(screen)
            for n, chunk in enumerate(read_stream(stream)):
                feed.feed(chunk)
                problem = compare(screen, pages[n], term, n)
                if problem:
                    print("FAIL:", problem)
                    failures += 1
                    break
            else:
                print(f"{term}: {len(pages)} steps, every cell as the page holds it")
    print(f"{len(TERMS) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
