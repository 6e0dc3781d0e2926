#!/usr/bin/env python3
"""Soak: the whole game with --autoplay for a set time of game time, under the sanitizers of the given
build (make soak uses build/asan: AddressSanitizer + UndefinedBehaviorSanitizer, leaks checked at exit).

Runs back-to-back headless sessions (stages 1..4 in turn, a new seed each, every other one with the cap
preset - every ability at its last level - so that the bot survives long and every ability runs; one
data folder kept across them so the save file grows and is read again) until the game time played
(the sessions' game_time, a lost stage ending its session early) covers the time asked for; fails on
any sanitizer report, error log line, non-zero exit or summary with errors. Prints per session and in
total the game minutes, wall minutes and peak memory (the Release build's memory growth is measured by
the cap benchmark; under ASan the figure includes its shadow memory and quarantine).
Usage: soak.py BUILD_DIR SECONDS [--session SECONDS]
"""
import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("seconds", type=float)
    ap.add_argument("--session", type=float, default=600, help="game seconds per session")
    a = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    exe = os.path.join(a.build, "nightfield")
    data = os.path.join(a.build, "soak-data")
    shutil.rmtree(data, ignore_errors=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null", LANG="C.UTF-8",
               LSAN_OPTIONS="suppressions=" + os.path.join(root, "tests", "lsan.supp"),
               ASAN_OPTIONS="detect_leaks=1:halt_on_error=1", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    done = 0.0
    session = 0
    failed = False
    wall0 = time.time()
    while done < a.seconds and not failed:
        length = min(a.session, a.seconds - done)
        level = session % 4 + 1
        seed = 1000 + session
        preset = ["--preset", os.path.join(root, "assets", "data", "presets", "cap.json")] if session % 2 else []
        t0 = time.time()
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        p = subprocess.run([exe, "--headless", "--autoplay", "--level", str(level), "--seed", str(seed),
                            "--seconds", str(length), "--data-dir", data] + preset,
                           env=env, capture_output=True, text=True)
        peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        out = p.stdout + p.stderr
        summary = next((l for l in p.stdout.splitlines() if l.startswith("frames=")), "")
        problems = [l for l in out.splitlines()
                    if l.startswith("[error]") or "Sanitizer" in l or "runtime error:" in l]
        m = re.search(r"errors=(\d+)", summary)
        if p.returncode != 0 or problems or not m or m.group(1) != "0":
            failed = True
        result = re.search(r"result=(\S+)", summary)
        played = re.search(r"game_time=([0-9.]+)", summary)
        played = float(played.group(1)) if played else length
        print(f"session {session}: stage {level} seed {seed}{' cap preset' if preset else ''}: "
              f"{played / 60:.1f} game min in "
              f"{(time.time() - t0) / 60:.1f} wall min, result={result.group(1) if result else '?'}, "
              f"peak so far {max(peak_kb, before) / 1024:.0f} MB, exit {p.returncode}, problems {len(problems)}", flush=True)
        for l in problems[:20]:
            print("  " + l[:300])
        if failed and not problems:
            print(out[-3000:])
        done += max(played, 1.0)
        session += 1
    print(f"soak: {done / 60:.1f} game minutes in {(time.time() - wall0) / 60:.1f} wall minutes, "
          f"{session} sessions, peak memory {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024:.0f} MB: "
          + ("FAILED" if failed else "clean"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
