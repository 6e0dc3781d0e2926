#!/usr/bin/env python3
"""Damage per second of every active ability at its last level, each played alone by the kite bot.

Each active ability is given at its last level through a testing preset
and played headless from START seconds into stage STAGE for SECS seconds, once per seed; the figure is the
damage the tally puts on that ability over the time played, averaged over the seeds. The table compares
each with the median of all of them (the balance rule: none below a third of the median).

Usage: ability-dps.py [NIGHTFIELD_BINARY] OUT_DIR
Environment: STAGE (2), START (150), SECS (90), SEEDS (1,2,3), JOBS (4).
"""
import concurrent.futures as cf
import json
import os
import re
import statistics
import subprocess
import sys
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if len(sys.argv) == 2: sys.argv.insert(1, os.path.join(ROOT, 'build', 'release', 'nightfield'))
if len(sys.argv) != 3: sys.exit(__doc__)
BIN = sys.argv[1]; OUT = sys.argv[2]
STAGE = int(os.environ.get('STAGE', '2')); START = float(os.environ.get('START', '150')); SECS = float(os.environ.get('SECS', '90'))
SEEDS = [int(s) for s in os.environ.get('SEEDS', '1,2,3').split(',')]
db = json.load(open(os.path.join(ROOT, 'assets', 'data', 'abilities.json')))
names = {}
for line in open(os.path.join(ROOT, 'src', 'game', 'vocabulary', 'AbilityType.h')):
    m = re.match(r'\s*(\w+) = (\d+),', line)
    if m: names[m.group(1)] = int(m.group(2))
actives = [a for a in db['abilities'] if a.get('isActiveAbility')]
os.makedirs(OUT, exist_ok=True)
def run(a, seed):
    t = a['type']; last = len(a['levels']) - 1
    preset = os.path.join(OUT, f'{t}.json')
    json.dump({"startTime": START, "xpLevel": 20, "abilities": [{"abilityType": names[t], "level": last}]}, open(preset, 'w'))
    rec = os.path.join(OUT, f'{t}-{seed}.json'); data = os.path.join(OUT, f'data-{t}-{seed}')
    subprocess.run([BIN, '--headless', '--level', str(STAGE), '--preset', preset, '--seconds', str(SECS), '--bot', 'kite',
                    '--seed', str(seed), '--data-dir', data, '--run-record', rec], capture_output=True, timeout=600)
    r = json.load(open(rec))
    d = sum(x['damage'] for x in r['damage'] if x['source'] == t)
    return t, d / max(r['duration'], 1e-3), r['result']
jobs = [(a, s) for a in actives for s in SEEDS]
res = {}
with cf.ThreadPoolExecutor(int(os.environ.get('JOBS', '4'))) as ex:
    for t, dps, result in ex.map(lambda j: run(*j), jobs):
        res.setdefault(t, []).append(dps)
med = statistics.median(statistics.mean(v) for v in res.values())
print(f'median active dps {med:.2f}; a third is {med/3:.2f}')
for t, v in sorted(res.items(), key=lambda x: -statistics.mean(x[1])):
    m = statistics.mean(v)
    print(f'{t:16s} {m:8.2f} dps  {m/med:5.2f} x median  {"OK" if m >= med/3 else "LOW"}')
