#!/usr/bin/env python3
"""The functions Planwork runs from its start to the main menu on a terminal.

  bench/startup_functions.py BUILD_DIR [OUT]

Runs BUILD_DIR/planwork under valgrind's callgrind in an 80x25
pseudo-terminal, once in each sound mode, presses a key at the title and
stops at the main menu; writes the program's own functions that ran (their
symbol names, in the order first seen) to OUT, by default
tools/startup-functions.txt. The build lays those functions out side by side
at the front of the program's code (CMakeLists.txt), so that the few pages
the start-up touches are all the code that is read in; without that, the
kernel's read-around brings in 64 kB of code for each function scattered
over the 2 MB. Rerun it when the start-up path changes, then measure with
bench/startup_measure.py.

Needs valgrind (a Debian package).
"""
import os
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_measure as sm  # noqa: E402

HEADER = """\
# The functions that run from the start to the main menu, laid out together
# at the front of the program's code (CMakeLists.txt). Made by
# bench/startup_functions.py; a name no longer in the program is ignored.
"""


def functions_run(program, cwd, sound):
    out = os.path.join(cwd, f"callgrind.{sound}")
    cmd = ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
           f"--callgrind-out-file={out}", program, "--sound", sound]
    pid, fd = sm.spawn(cmd, cwd, sm.env_for({"XDG_STATE_HOME": cwd}))
    sm.read_until_quiet(fd, 3, 120)  # the title and the start-up wait, slowly
    os.write(fd, b"x")
    _, menu = sm.read_until_quiet(fd, 3, 120)
    os.kill(pid, signal.SIGTERM)
    sm.read_until_quiet(fd, 3, 60)
    os.waitpid(pid, 0)
    os.close(fd)
    if b"BUSINESS PLAN MENU" not in menu:
        sys.exit(f"--sound {sound}: the main menu did not show")
    names, ours = [], False
    with open(out) as f:
        for line in f:
            if line.startswith("ob="):
                # Valgrind names no object for code outside a section called
                # .text, as the start-up's own section is.
                ob = line[3:].strip()
                ours = ob == "???" or os.path.realpath(ob) == os.path.realpath(program)
            elif ours and line.startswith("fn="):
                name = line[3:].strip().split("'")[0]  # callgrind marks recursion levels with 'N
                if name[:1].isalpha() or name[:1] == "_":
                    names.append(name)
    return names


def main():
    if len(sys.argv) < 2 or not shutil.which("valgrind"):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    program = os.path.join(build, "planwork")
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools", "startup-functions.txt")
    names = []
    with tempfile.TemporaryDirectory() as tmp:
        for f in ("TABLES.BUF", "REZIVIV.BUF"):
            shutil.copy(os.path.join(build, f), tmp)
        for sound in ("auto", "speaker", "bell", "off"):
            names += functions_run(program, tmp, sound)
    names = list(dict.fromkeys(names))
    with open(target, "w") as f:
        f.write(HEADER + "".join(n + "\n" for n in names))
    print(f"{len(names)} functions written to {target}")


if __name__ == "__main__":
    main()
