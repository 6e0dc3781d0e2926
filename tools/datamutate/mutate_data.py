#!/usr/bin/env python3
"""Mutates the shipped data files one number at a time and counts what the game does with each.

For every number in every authored data file it makes mutated copies (a negative value, 1e30, and for a
colour component 1.5), runs the headless game on a copy of the assets folder holding that one mutated
file, and sorts the outcome:
  rejected  - the game logged an error (the loaders name file, JSON path and expected range);
  accepted  - the game ran without an error (the value is within its field's domain, or the field is
              never read in the run);
  crashed   - the process died or did not finish.
Animator controllers that the short run does not meet are loaded by the test binary's
ShippedAnimations check against the same mutated copy.
Usage: mutate_data.py EXE [--jobs N] [--limit N] [--out DIR] [--tests TEST_BINARY]
Prints a table and writes every accepted and crashed case to DIR/accepted.txt and DIR/crashed.txt, so
an accepted mutation can be looked at (offsets and angles may rightly be negative).
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
# The authored data: databases, templates' numbers, timelines, animator controllers, input map.
FILES = sorted(
    [os.path.join("data", f) for f in os.listdir(os.path.join(ASSETS, "data")) if f.endswith(".json")]
    + [os.path.join("timelines", f) for f in os.listdir(os.path.join(ASSETS, "timelines")) if f.endswith(".json")]
    + [os.path.relpath(os.path.join(d, f), ASSETS)
       for d, _, fs in os.walk(os.path.join(ASSETS, "anim")) for f in fs if f.endswith(".json")]
    + ["input/InputAsset.json"])


def leaves(node, path=""):
    """(JSON pointer, value, parent) of every number."""
    if isinstance(node, dict):
        for k, v in node.items():
            yield from leaves(v, path + "/" + k.replace("~", "~0").replace("/", "~1"))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from leaves(v, f"{path}/{i}")
        return
    elif isinstance(node, (int, float)) and not isinstance(node, bool):
        yield path, node


def is_colour(doc, pointer):
    parts = pointer.split("/")[1:]
    parent = doc
    for p in parts[:-1]:
        parent = parent[int(p)] if isinstance(parent, list) else parent[p.replace("~1", "/").replace("~0", "~")]
    return (isinstance(parent, list) and len(parent) in (3, 4) and all(isinstance(x, (int, float)) and 0 <= x <= 1 for x in parent)
            and re.search(r"colou?r", pointer, re.I) is not None)


def set_at(doc, pointer, value):
    parts = pointer.split("/")[1:]
    node = doc
    for p in parts[:-1]:
        node = node[int(p)] if isinstance(node, list) else node[p.replace("~1", "/").replace("~0", "~")]
    last = parts[-1]
    if isinstance(node, list):
        node[int(last)] = value
    else:
        node[last.replace("~1", "/").replace("~0", "~")] = value


def mutations():
    for rel in FILES:
        with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
            doc = json.load(f)
        for pointer, value in leaves(doc):
            negative = -abs(value) - 1 if value != -1 else -2
            yield rel, pointer, "negative", negative
            yield rel, pointer, "1e30", 1e30
            if is_colour(doc, pointer):
                yield rel, pointer, "colour 1.5", 1.5


def level_for(rel):
    m = re.match(r"timelines/stage(\d+)\.json", rel)
    return m.group(1) if m else "1"


def run_one(exe, tests, case, work):
    rel, pointer, kind, value = case
    tmp = tempfile.mkdtemp(dir=work)
    try:
        assets = os.path.join(tmp, "assets")
        # A folder of links to the real assets, with the mutated file as the one real copy.
        shutil.copytree(ASSETS, assets, symlinks=True, copy_function=os.symlink)
        target = os.path.join(assets, rel)
        os.remove(target)
        with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
            doc = json.load(f)
        set_at(doc, pointer, value)
        with open(target, "w", encoding="utf-8") as f:
            json.dump(doc, f)
        env = dict(os.environ, NIGHTFIELD_ASSETS=assets + "/", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   ALSOFT_DRIVERS="null")
        try:
            p = subprocess.run([exe, "--headless", "--level", level_for(rel), "--seconds", "3", "--autoplay",
                                "--data-dir", os.path.join(tmp, "data")],
                               env=env, capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired:
            return case, "crashed", "timed out"
        out = p.stdout + p.stderr
        errors = [l for l in out.splitlines() if l.startswith("[error]")]
        if p.returncode < 0 or "AddressSanitizer" in out or "runtime error" in out:
            return case, "crashed", f"exit {p.returncode}"
        if errors:
            return case, "rejected", errors[0][:300]
        if rel.startswith("anim/") and tests:
            # A short run meets few characters and enemies: their controllers load in the tests' check.
            t = subprocess.run([tests, "--gtest_filter=ShippedAnimations.*"], env=env, capture_output=True, text=True,
                               timeout=120)
            if t.returncode != 0:
                failure = next((l for l in t.stdout.splitlines() if ".json:" in l), "animator controller rejected")
                return case, "rejected", failure.strip()[:300]
        if p.returncode != 0:
            return case, "crashed", f"exit {p.returncode}: " + out[-300:]
        return case, "accepted", ""
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--limit", type=int, default=0, help="only the first N mutations")
    ap.add_argument("--out", default="build/datamutate")
    ap.add_argument("--tests", default=None, help="the test binary (default: tests/nightfield_tests beside EXE)")
    a = ap.parse_args()
    tests = a.tests or os.path.join(os.path.dirname(os.path.abspath(a.exe)), "tests", "nightfield_tests")
    tests = tests if os.path.exists(tests) else None
    cases = list(mutations())
    if a.limit:
        cases = cases[: a.limit]
    os.makedirs(a.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="datamutate-")
    results = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for r in pool.map(lambda c: run_one(a.exe, tests, c, work), cases):
            results.append(r)
    shutil.rmtree(work, ignore_errors=True)
    table = {}
    for (rel, pointer, kind, value), outcome, note in results:
        row = table.setdefault(kind, {"tried": 0, "rejected": 0, "accepted": 0, "crashed": 0})
        row["tried"] += 1
        row[outcome] += 1
    total = {k: sum(r[k] for r in table.values()) for k in ("tried", "rejected", "accepted", "crashed")}
    print(f"{'mutation':<12} {'tried':>6} {'rejected':>9} {'accepted':>9} {'crashed':>8}")
    for kind, r in sorted(table.items()) + [("all", total)]:
        print(f"{kind:<12} {r['tried']:>6} {r['rejected']:>9} {r['accepted']:>9} {r['crashed']:>8}")
    for outcome in ("accepted", "crashed", "rejected"):
        with open(os.path.join(a.out, outcome + ".txt"), "w", encoding="utf-8") as f:
            for (rel, pointer, kind, value), o, note in results:
                if o == outcome:
                    f.write(f"{rel}\t{pointer}\t{kind}\t{value}\t{note}\n")
    return 1 if total["crashed"] else 0


if __name__ == "__main__":
    sys.exit(main())
