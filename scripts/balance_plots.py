#!/usr/bin/env python3
"""Charts of a balance run: reads the CSV files `nightfield balance --out DIR` wrote and draws, into DIR,
health.png (median health over time), enemies_alive.png (median enemies alive), level.png (median
experience level), kills_per_minute.png (median kills per minute), damage_share.png (mean damage share
per source, per stage and policy) and deaths_by_minute.png (deaths per stage minute).
One panel per stage, one line or bar per bot policy. Usage: balance_plots.py DIR"""
import csv
import os
import statistics
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"idle": "#8c8c8c", "kite": "#2a6fdb", "random": "#e0892b"}


def read(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def panels(stages, title):
    fig, axes = plt.subplots(1, len(stages), figsize=(4.2 * len(stages), 3.6), squeeze=False)
    fig.suptitle(title)
    return fig, {s: axes[0][i] for i, s in enumerate(stages)}


def save(fig, out, name):
    fig.tight_layout()
    fig.savefig(os.path.join(out, name), dpi=90)
    plt.close(fig)
    print(os.path.join(out, name))


def series_chart(rows, stages, policies, out, name, title, value, ylabel):
    # Median over the runs still going at each time step.
    fig, ax = panels(stages, title)
    for s in stages:
        for p in policies:
            by_t = defaultdict(list)
            for r in rows:
                if r["stage"] == s and r["policy"] == p:
                    by_t[int(r["t"])].append(value(r))
            if not by_t:
                continue
            ts = sorted(by_t)
            ax[s].plot(ts, [statistics.median(by_t[t]) for t in ts], label=p, color=COLOURS.get(p))
        ax[s].set_title(f"stage {s}")
        ax[s].set_xlabel("stage time (s)")
        ax[s].set_ylabel(ylabel)
        ax[s].legend(fontsize=8)
    save(fig, out, name)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    runs = read(os.path.join(out, "runs.csv"))
    series = read(os.path.join(out, "series.csv"))
    minutes = read(os.path.join(out, "minutes.csv"))
    damage = read(os.path.join(out, "damage.csv"))
    stages = sorted({r["stage"] for r in runs}, key=int)
    policies = list(dict.fromkeys(r["policy"] for r in runs))
    if not stages:
        sys.exit("balance_plots: no runs in " + out)

    def hp_fraction(r):
        m = float(r["max_hp"])
        return float(r["hp"]) / m if m > 0 else 0.0

    series_chart(series, stages, policies, out, "health.png", "Health over time (median, share of maximum)",
                 hp_fraction, "health")
    series_chart(series, stages, policies, out, "enemies_alive.png", "Enemies alive (median)",
                 lambda r: float(r["alive"]), "enemies")
    series_chart(series, stages, policies, out, "level.png", "Experience level (median)",
                 lambda r: float(r["level"]), "level")

    fig, ax = panels(stages, "Kills per minute (median)")
    for s in stages:
        for p in policies:
            by_m = defaultdict(list)
            for r in minutes:
                if r["stage"] == s and r["policy"] == p:
                    by_m[int(r["minute"])].append(float(r["kills"]))
            if by_m:
                ms = sorted(by_m)
                ax[s].plot([m + 1 for m in ms], [statistics.median(by_m[m]) for m in ms], marker="o", label=p,
                           color=COLOURS.get(p))
        ax[s].set_title(f"stage {s}")
        ax[s].set_xlabel("minute")
        ax[s].legend(fontsize=8)
    save(fig, out, "kills_per_minute.png")

    fig, ax = panels(stages, "Damage share per source (mean over runs)")
    sources = sorted({r["source"] for r in damage})
    for s in stages:
        bottoms = [0.0] * len(policies)
        for src in sources:
            heights = []
            for p in policies:
                shares = [float(r["share"]) for r in damage
                          if r["stage"] == s and r["policy"] == p and r["source"] == src and r["share"] != "-"]
                count = sum(1 for r in runs if r["stage"] == s and r["policy"] == p and r["result"] != "failed")
                heights.append(sum(shares) / count if count else 0.0)
            ax[s].bar(policies, heights, bottom=bottoms, label=src)
            bottoms = [b + h for b, h in zip(bottoms, heights)]
        ax[s].set_title(f"stage {s}")
        ax[s].set_ylim(0, 1.05)
        ax[s].legend(fontsize=7)
    save(fig, out, "damage_share.png")

    fig, ax = panels(stages, "Deaths by stage minute")
    for s in stages:
        width = 0.8 / max(1, len(policies))
        for i, p in enumerate(policies):
            deaths = defaultdict(int)
            for r in runs:
                if r["stage"] == s and r["policy"] == p and r["result"] == "lost":
                    deaths[int(float(r["time"]) // 60)] += 1
            ms = list(range(0, 6))
            ax[s].bar([m + 1 + (i - (len(policies) - 1) / 2) * width for m in ms], [deaths[m] for m in ms], width,
                      label=p, color=COLOURS.get(p))
        ax[s].set_title(f"stage {s}")
        ax[s].set_xlabel("minute")
        ax[s].set_ylabel("deaths")
        ax[s].legend(fontsize=8)
    save(fig, out, "deaths_by_minute.png")


if __name__ == "__main__":
    main()
