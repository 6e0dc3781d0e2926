#!/usr/bin/env python3
"""Runs every benchmark program of a build and ends with a summary of name=value figures.

A benchmark program reports a figure by printing a line `SUMMARY name=value` on stdout; this
runner passes everything else through and collects those lines into the final summary."""
import os
import re
import subprocess
import sys

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
bench_dir = os.path.join(build, "bench")
programs = sorted(p for p in os.listdir(bench_dir) if p.startswith("bench_")) if os.path.isdir(bench_dir) else []
summary = []
failed = []
for prog in programs:
    path = os.path.abspath(os.path.join(bench_dir, prog))
    if not os.access(path, os.X_OK):
        continue
    print(f"== {prog}", flush=True)
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "dummy"),
               SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    proc = subprocess.run([path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          env=env, cwd=build)
    for line in proc.stdout.splitlines():
        plain = re.sub(r"\x1b\[[0-9;]*m", "", line)  # Google Benchmark colours its console lines
        at = plain.find("SUMMARY ")
        if at >= 0:
            summary.append(plain[at + len("SUMMARY "):].strip())
        else:
            print(line)
    if proc.returncode != 0:
        failed.append(prog)
print("== summary")
# One line per figure; a figure reported twice keeps its last value.
figures = {}
for line in summary:
    key = line.split("=", 1)[0]
    figures.pop(key, None)
    figures[key] = line
for line in figures.values():
    print(line)
if failed:
    print("failed: " + ", ".join(failed), file=sys.stderr)
    sys.exit(1)
