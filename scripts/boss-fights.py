#!/usr/bin/env python3
"""Measures boss fights: plays each fight from its testing preset (seconds before the boss clip) with the
given bot policies and seeds, headless, and prints one row per boss and policy: fights reached, the share
in which the player's hit points reached 0, the median share of health lost, and the median length of the
fights the player won.

  scripts/boss-fights.py [--exe build/release/nightfield] [--seeds 12] [--jobs 4] [--policies idle,kite]
                         [--fights 2:first,4:first,4:second] --out DIR

A fight is named stage:clip, the clip being the preset assets/data/presets/<clip>_boss.json.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys


def run(exe, out, stage, clip, policy, seed):
    name = f"{stage}-{clip}-{policy}-{seed}"
    record = os.path.join(out, name + ".json")
    data = os.path.join(out, name + "-data")
    preset = os.path.join("assets", "data", "presets", f"{clip}_boss.json")
    cmd = [exe, "--headless", "--level", str(stage), "--preset", preset, "--bot", policy, "--seed", str(seed),
           "--data-dir", data, "--run-record", record, "--seconds", "400"]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    try:
        with open(record) as f:
            return json.load(f).get("fights", [])
    except (OSError, ValueError):
        return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default="build/release/nightfield")
    ap.add_argument("--seeds", type=int, default=12)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--policies", default="idle,kite")
    ap.add_argument("--fights", default="2:first,4:first,4:second")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    jobs = []
    for fight in a.fights.split(","):
        stage, clip = fight.split(":")
        for policy in a.policies.split(","):
            for seed in range(1, a.seeds + 1):
                jobs.append((int(stage), clip, policy, seed))
    rows = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(run, a.exe, a.out, *j): j for j in jobs}
        for fut in concurrent.futures.as_completed(futures):
            stage, clip, policy, seed = futures[fut]
            fights = fut.result()
            if fights is None:
                print(f"run {stage}:{clip} {policy} seed {seed} wrote no record", file=sys.stderr)
                continue
            # The fight the preset starts at is the first of the run.
            if not fights:
                continue
            f = fights[0]
            rows.setdefault((stage, clip, f["boss"], policy), []).append(f)
    print(f"{'fight':<10} {'boss':<10} {'policy':<7} {'reached':>7} {'died%':>6} {'lost% med':>9} {'won s med':>9} {'won s range':>12}")
    for (stage, clip, boss, policy), fights in sorted(rows.items()):
        died = sum(1 for f in fights if f["hp_min"] <= 0)
        lost = [100 * (f["hp_start"] - f["hp_min"]) / f["max_hp"] for f in fights if f["max_hp"] > 0]
        won = [f["seconds"] for f in fights if f["outcome"] == "killed" and f["hp_min"] > 0]
        med_won = f"{statistics.median(won):.1f}" if won else "-"
        span = f"{min(won):.0f}-{max(won):.0f}" if won else "-"
        print(f"{stage}:{clip:<8} {boss:<10} {policy:<7} {len(fights):>7} {100 * died / len(fights):>6.0f} "
              f"{statistics.median(lost):>9.0f} {med_won:>9} {span:>12}")


if __name__ == "__main__":
    main()
