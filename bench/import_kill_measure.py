#!/usr/bin/env python3
"""Imports killed at random moments: how many leave a plan beside a financial
plan of the other import, once the plan is next read.

Two JSON texts of the sample plan, A and B (their plans and their financial
plans both differ), are imported over P.TXT in turn; each import is killed
with SIGKILL after a random delay up to twice an import's own time. Then
`planwork export P.TXT` reads the pair (as any next use would), and P.TXT and
P.FIN must both be A's or both B's.

    bench/import_kill_measure.py [BUILD_DIR] [COUNT]     (default build, 1200)
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1200
prog = os.path.join(build, "planwork")
work = tempfile.mkdtemp(prefix="planwork-import-kill-")
env = dict(os.environ, XDG_STATE_HOME=os.path.join(work, "state"))


def run(*args, **kw):
    return subprocess.run([prog, *args], cwd=work, env=env, capture_output=True, **kw)


try:
    shutil.copy(os.path.join(build, "SAMPLE.TXT"), os.path.join(work, "S.TXT"))
    shutil.copy(os.path.join(build, "SAMPLE.FIN"), os.path.join(work, "S.FIN"))
    doc = json.loads(run("export", "S.TXT", check=True).stdout)
    texts = {}
    for name, tax in (("A", 0.21), ("B", 0.25)):
        d = dict(doc, business_name=f"Pair {name}")
        d["finance"] = dict(doc["finance"], tax_rate=tax)
        with open(os.path.join(work, f"{name}.json"), "w") as f:
            json.dump(d, f)
        run("import", f"{name}.json", f"{name}.TXT", check=True)
        texts[name] = (open(os.path.join(work, f"{name}.TXT"), "rb").read(),
                       open(os.path.join(work, f"{name}.FIN"), "rb").read())
    run("import", "A.json", "P.TXT", check=True)

    t0 = time.perf_counter()
    for _ in range(20):
        run("import", "B.json", "P.TXT", check=True)
    one = (time.perf_counter() - t0) / 20

    mixed = killed = 0
    for i in range(count):
        name = "AB"[i % 2]
        p = subprocess.Popen([prog, "import", f"{name}.json", "P.TXT"], cwd=work, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0, 2 * one))
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
            killed += 1
        p.wait()
        run("export", "P.TXT")  # the next read
        pair = (open(os.path.join(work, "P.TXT"), "rb").read(), open(os.path.join(work, "P.FIN"), "rb").read())
        if pair not in texts.values():
            mixed += 1
    print(f"import_kill_measure: {count} imports ({killed} killed midway, one import {one * 1000:.1f} ms): "
          f"{mixed} left a plan and a financial plan that are not one pair")
    sys.exit(1 if mixed else 0)
finally:
    shutil.rmtree(work, ignore_errors=True)
